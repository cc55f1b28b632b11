// The three forms in which the insert dialogs show bytes: hexadecimal digits,
// UTF-8 text and UTF-16 text. None depends on the font's code page.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace lumaret {

using Bytes = std::vector<std::uint8_t>;

// Two upper-case digits a byte, CR LF after every 16th byte that has more
// after it.
WideString hex_text(std::basic_string_view<std::uint8_t> bytes);

// With CR and LF removed, the text is read two characters at a time, the first
// the high nibble; a character that is not a hexadecimal digit (a space, say)
// counts as 0, and a last unpaired character is ignored.
Bytes hex_bytes(const WideString& text);

// Bytes that are not well-formed UTF-8 show as U+FFFD, one per byte.
WideString utf8_text(std::basic_string_view<std::uint8_t> bytes);
// Unpaired surrogates, which UTF-8 cannot carry, become U+FFFD.
Bytes utf8_bytes(const WideString& text);

// Little-endian code units, an odd last byte dropped; a zero unit ends the
// text, as a window text cannot hold one.
WideString utf16_text(std::basic_string_view<std::uint8_t> bytes);
// Every code unit as two little-endian bytes, unpaired surrogates included.
Bytes utf16_bytes(const WideString& text);

}  // namespace lumaret
