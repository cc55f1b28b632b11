// The byte classes words are made of, and word motion and the double-click
// range built on them. Only ASCII letters, digits and the underscore make
// words; every byte from 0x80 up is punctuation.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

class LineTable;

enum class CharClass : std::uint8_t {
    blank = 0,  // TAB, LF, CR, space, and every position outside a line's bytes
    other = 1,  // punctuation: neither blank nor word
    word = 2,   // 0-9, A-Z, a-z and _
};

CharClass byte_class(std::uint8_t byte);
bool is_word_byte(std::uint8_t byte);

// The class of the byte at (offset, line); blank before offset 0, at or past
// the line's length, and on a line that does not exist.
CharClass char_class(const LineTable& lines, std::int32_t offset, std::int32_t line);

struct WordMove {
    BytePos pos;
    bool moved = false;
};

// Past the rest of the run under the position and the blanks after it, to the
// first byte of the next run or the end of the line's text; only from the end
// of a text does it go on to the next line's first non-blank byte.
WordMove word_right(const LineTable& lines, BytePos from);
// Over the blanks to the left and back to the first byte of the run before
// them, never past the start of the line; only from offset 0 does it go to the
// previous line's last run.
WordMove word_left(const LineTable& lines, BytePos from);

// Byte offsets of what a double-click selects, end exclusive and never past
// the line's text length.
struct WordRange {
    std::int32_t start = 0;
    std::int32_t end = 0;

    friend bool operator==(const WordRange&, const WordRange&) = default;
};

// `offset` is clamped to the line's text.
WordRange word_range_at(const LineTable& lines, std::int32_t offset, std::int32_t line);

}  // namespace lumaret
