// Conversions between a code page's bytes and UTF-16, where text crosses
// from the document's bytes to Unicode and back.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace lumaret {

class CodePages {
public:
    virtual ~CodePages() = default;

    // Code page 0 is the system's ANSI code page; 65001 is UTF-8.
    virtual WideString to_wide(const std::uint8_t* bytes, std::size_t count, std::int32_t code_page) = 0;
    // Characters the code page lacks become its default character.
    virtual std::string to_bytes(const WideString& text, std::int32_t code_page) = 0;
};

}  // namespace lumaret
