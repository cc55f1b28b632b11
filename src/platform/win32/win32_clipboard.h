// The Windows clipboard with CF_UNICODETEXT and the registered "LUMARET" format.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/clipboard.h"
#include "platform/win32/handles.h"

namespace lumaret::win32 {

class Win32Clipboard : public ClipboardPort {
public:
    // Registers the private format; called once at start-up.
    void register_private_format();
    void set_owner(HWND owner) { owner_ = owner; }

    // Tries again for up to half a second while another program holds the
    // clipboard.
    bool open() override;
    void close() override;
    void empty() override;
    bool set_unicode_text(const WideString& text) override;
    bool set_private_block(const std::vector<std::uint8_t>& block) override;
    std::optional<std::vector<std::uint8_t>> private_block() override;
    std::optional<WideString> unicode_text() override;
    bool offers_text() override;
    bool set_column_block(const std::vector<std::uint8_t>& block) override;
    std::optional<std::vector<std::uint8_t>> column_block() override;

    UINT private_format() const { return private_format_; }

private:
    HWND owner_ = nullptr;
    UINT private_format_ = 0;
    UINT block_format_ = 0;
    // Between open() and close(); closed with the port if close() never comes.
    std::optional<OpenedClipboard> opened_;
};

}  // namespace lumaret::win32
