// The bridge between visual columns, which the user sees and chooses, and
// byte offsets, which edits work on. Every function here works on a line's
// text only: terminator bytes have no columns.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

class Editor;

// The column reached after `count` bytes starting at `bytes` when the first
// of them stands at `column`.
std::int64_t advance_column(std::int64_t column, const std::uint8_t* bytes, std::int64_t count, std::int32_t tab_size);
// Visual width of `count` bytes starting at `bytes`, beginning at column 0.
inline std::int64_t visual_width(const std::uint8_t* bytes, std::int64_t count, std::int32_t tab_size) {
    return advance_column(0, bytes, count, tab_size);
}

std::int32_t line_text_length(const Editor& editor, std::int32_t line);
// The column reached after the first min(offset, text length) bytes.
std::int32_t column_of_offset(const Editor& editor, std::int32_t offset, std::int32_t line);
// The offset of the character whose cells contain `column` (a column inside a
// tab gives the tab); the text length at or past the end of the text.
std::int32_t offset_of_column(const Editor& editor, std::int32_t column, std::int32_t line);
// The width of a line's text.
std::int32_t line_width(const Editor& editor, std::int32_t line);
// The column where the character covering the caret column starts, or the
// line's width when the caret is at or past the end of the text.
std::int32_t caret_char_column(const Editor& editor);
// The caret's byte offset in its line.
std::int32_t caret_offset(const Editor& editor);

// Bytes between the selection's start and end, terminators in between
// included; 0 for an empty selection.
std::int64_t selection_byte_count(const Editor& editor);

struct ByteBlock {
    std::uint8_t* data = nullptr;  // heap block of size + 1 bytes, NUL-terminated; caller frees
    std::int64_t size = 0;
};
// The selected bytes; an empty block for an empty selection or after the
// out-of-memory box.
ByteBlock copy_selection(Editor& editor);
// The bytes from one position to a later one, terminators in between
// included; an empty block when there are none or after the out-of-memory box.
ByteBlock copy_bytes(Editor& editor, BytePos from, BytePos to);

// The byte position `count` bytes further on, terminator bytes counting and
// lines crossed; stops at the end of the document.
BytePos advance_bytes(const Editor& editor, BytePos from, std::int64_t count);

// The position `count` bytes further on, terminator bytes counting and lines
// crossed; stops at the end of the document.
TextPos advance_position(const Editor& editor, TextPos from, std::int64_t count);

}  // namespace lumaret
