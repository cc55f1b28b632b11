// The document's bytes as the Unicode text a screen reader reads: each byte
// as the character of the code page 437 glyph the built-in font draws for it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/text_ranges.h"

namespace lumaret {

// The glyph of a byte; TAB, CR and LF stay themselves. NUL, which the font
// draws as an empty cell, reads as U+2400 (the symbol for null): a U+0000
// would end the text early for clients that read it as a C string, and a
// space would make it look like one.
char16_t glyph_character(std::uint8_t byte);
// The reverse, for text a client searches for: nothing when a character is no
// glyph of the font. Characters below U+0080 are their own bytes, as the
// code page has them, so TAB, CR, LF and NUL are found too.
std::optional<std::vector<std::uint8_t>> glyph_bytes(std::u16string_view text);

// GetText: at most max_length UTF-16 units (any negative = all); nothing when
// the text would pass `limit` units or memory runs out (the shell turns that
// into E_OUTOFMEMORY for a huge document). TABs and terminators stay as they
// are; a CR in a line's text, which the font draws as a note, reads as one.
// The cost follows the text given back, not the range's size.
std::optional<std::u16string> range_text(const LineTable& lines, TextRange range, std::int64_t max_length,
                                         std::int64_t limit = std::int64_t{1} << 28);

}  // namespace lumaret
