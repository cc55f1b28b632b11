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

struct HexParse {
    enum class Error { none, not_a_digit, odd_digit_count };
    Bytes bytes;               // complete only when error is none
    Error error = Error::none;
    std::size_t error_at = 0;  // index in the text of the offending character
};
// Pairs of hexadecimal digits (either case) become bytes, the first the high
// nibble. Spaces, tabs, CR and LF separate nothing and are skipped, so digits
// may be grouped freely. Any other character, or a digit left without its
// partner, is refused rather than guessed at, so no byte is made up or lost.
HexParse parse_hex_text(const WideString& text);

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
