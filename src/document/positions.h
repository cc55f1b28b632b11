// The bridge between visual columns, which the user sees and chooses, and
// byte offsets, which edits work on, over a document's lines. Every function
// here works on a line's text only: terminator bytes have no columns.
#pragma once

#include <cstdint>

#include "document/line.h"
#include "document/line_table.h"
#include "platform/heap.h"

namespace lumaret {

// The column reached after `count` bytes starting at `bytes` when the first
// of them stands at `column`.
std::int64_t advance_column(std::int64_t column, const std::uint8_t* bytes, std::int64_t count, std::int32_t tab_size);
// Visual width of `count` bytes starting at `bytes`, beginning at column 0.
inline std::int64_t visual_width(const std::uint8_t* bytes, std::int64_t count, std::int32_t tab_size) {
    return advance_column(0, bytes, count, tab_size);
}

// The same over the bytes of a line from `from` to `to`, wherever they lie.
std::int64_t advance_column(std::int64_t column, const LineBytes& line, std::int32_t from, std::int32_t to,
                            std::int32_t tab_size);

// The character whose cells contain a column: its offset and start column.
// Past the end of the text: the text length and the line's width.
struct ColumnHit {
    std::int32_t offset;
    std::int32_t start_column;
};
// Walks the bytes from `begin` to `end`, the byte at `begin` standing at
// `begin_column`, until the character whose cells contain `column`; past
// `end`, reports `end` and the column reached there.
ColumnHit find_column(const std::uint8_t* data, std::int32_t begin, std::int32_t end, std::int64_t begin_column,
                      std::int64_t column, std::int32_t tab_size);
ColumnHit find_column(const LineBytes& line, std::int32_t begin, std::int32_t end, std::int64_t begin_column,
                      std::int64_t column, std::int32_t tab_size);

std::int32_t line_text_length(const LineTable& lines, std::int32_t line);
// The column reached after the first min(offset, text length) bytes.
std::int32_t column_of_offset(const LineTable& lines, std::int32_t tab_size, std::int32_t offset, std::int32_t line);
// The offset of the character whose cells contain `column` (a column inside a
// tab gives the tab); the text length at or past the end of the text.
std::int32_t offset_of_column(const LineTable& lines, std::int32_t tab_size, std::int32_t column, std::int32_t line);
// The column where the character whose cells contain `column` starts, or the
// line's width at or past the end of the text.
std::int32_t char_start_column(const LineTable& lines, std::int32_t tab_size, std::int32_t column, std::int32_t line);
// The width of a line's text.
std::int32_t line_width(const LineTable& lines, std::int32_t tab_size, std::int32_t line);

// Bytes from one position to a later one, terminators in between included.
std::int64_t byte_count(const LineTable& lines, BytePos from, BytePos to);

struct ByteBlock {
    std::uint8_t* data = nullptr;  // heap block of size + 1 bytes, NUL-terminated; caller frees
    std::int64_t size = 0;
};
// The bytes from one position to a later one, terminators in between
// included; an empty block when there are none or the heap has no room.
ByteBlock copy_bytes(const LineTable& lines, Heap& heap, BytePos from, BytePos to);

// The byte position `count` bytes further on, terminator bytes counting and
// lines crossed; stops at the end of the document.
BytePos advance_bytes(const LineTable& lines, BytePos from, std::int64_t count);

}  // namespace lumaret
