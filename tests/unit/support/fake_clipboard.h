// An in-memory clipboard with the two formats, and code pages through iconv.
#pragma once

#include <new>
#include <optional>
#include <vector>

#include "platform/clipboard.h"
#include "platform/code_pages.h"

namespace lumaret::testing {

class InMemoryClipboard : public ClipboardPort {
public:
    bool open() override;
    void close() override {
        is_open = false;
        ++closes;
    }
    void empty() override;
    bool set_unicode_text(const WideString& text) override;
    bool set_private_block(const std::vector<std::uint8_t>& block) override;
    // A block another program left can be too large to copy.
    std::optional<std::vector<std::uint8_t>> private_block() override {
        if (reads_run_out_of_memory) throw std::bad_alloc();
        return private_data;
    }
    std::optional<WideString> unicode_text() override {
        if (reads_run_out_of_memory) throw std::bad_alloc();
        return unicode;
    }
    bool offers_text() override { return unicode.has_value() || private_data.has_value(); }
    bool set_column_block(const std::vector<std::uint8_t>& block) override {
        if (refuses_blocks) return false;
        block_data = block;
        return true;
    }
    std::optional<std::vector<std::uint8_t>> column_block() override {
        if (reads_run_out_of_memory) throw std::bad_alloc();
        return block_data;
    }

    std::optional<WideString> unicode;
    std::optional<std::vector<std::uint8_t>> private_data;
    std::optional<std::vector<std::uint8_t>> block_data;
    bool held_by_another_program = false;
    // The system takes no block: as when global memory runs out.
    bool refuses_blocks = false;
    bool reads_run_out_of_memory = false;
    bool is_open = false;
    int opens = 0;
    int closes = 0;
};

// Code page 0 stands for Windows-1252, the usual ANSI code page.
class IconvCodePages : public CodePages {
public:
    WideString to_wide(const std::uint8_t* bytes, std::size_t count, std::int32_t code_page) override;
    std::string to_bytes(const WideString& text, std::int32_t code_page) override;
};

}  // namespace lumaret::testing
