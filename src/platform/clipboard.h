// The system clipboard as the core uses it: Unicode text for other programs
// and a private block that carries the document's bytes exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/types.h"

namespace lumaret {

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;

    // Held open for one operation only; false when another program holds it.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Takes ownership of the clipboard and removes what is on it.
    virtual void empty() = 0;

    // Each is false when its block cannot be allocated; the other format
    // can still be set.
    virtual bool set_unicode_text(const WideString& text) = 0;
    virtual bool set_private_block(const std::vector<std::uint8_t>& block) = 0;

    // Nothing when the format is absent or its block cannot be read. The
    // private block comes as another program left it: check it before use.
    virtual std::optional<std::vector<std::uint8_t>> private_block() = 0;
    virtual std::optional<WideString> unicode_text() = 0;

    // The column block format: the private block's layout under a name of
    // its own, whose presence marks the text as rows of a block. A port
    // without it sets and reads nothing.
    virtual bool set_column_block(const std::vector<std::uint8_t>&) { return false; }
    virtual std::optional<std::vector<std::uint8_t>> column_block() { return std::nullopt; }

    // Whether Unicode text or the private format is on the clipboard; needs
    // no open().
    virtual bool offers_text() = 0;
};

// The port held open for one scope: closed on every way out of it, and only
// when the open succeeded.
class ClipboardSession {
public:
    explicit ClipboardSession(ClipboardPort& port) : port_(port), open_(port.open()) {}
    ~ClipboardSession() {
        if (open_) port_.close();
    }
    ClipboardSession(const ClipboardSession&) = delete;
    ClipboardSession& operator=(const ClipboardSession&) = delete;
    bool is_open() const { return open_; }

private:
    ClipboardPort& port_;
    bool open_;
};

}  // namespace lumaret
