// The position helpers on the editor's own lines, tab size, caret and
// selection, for the layers above the document.
#pragma once

#include <cstdint>

#include "document/positions.h"

namespace lumaret {

struct DocumentView;

std::int32_t line_text_length(const DocumentView& editor, std::int32_t line);
std::int32_t column_of_offset(const DocumentView& editor, std::int32_t offset, std::int32_t line);
std::int32_t offset_of_column(const DocumentView& editor, std::int32_t column, std::int32_t line);
std::int32_t line_width(const DocumentView& editor, std::int32_t line);
// The character whose cells contain `column`: its offset and start column.
ColumnHit find_column(const DocumentView& editor, std::int32_t column, std::int32_t line);
// The column where the character covering the caret column starts, or the
// line's width when the caret is at or past the end of the text.
std::int32_t caret_char_column(const DocumentView& editor);
// The caret's byte offset in its line.
std::int32_t caret_offset(const DocumentView& editor);
// The column the caret was put at, which Up and Down keep; that of its byte
// once an edit moved it.
std::int32_t caret_column(const DocumentView& editor);
// The caret as the user chose it: its column (caret_column) and line.
TextPos caret_position(const DocumentView& editor);
// A position's column on its line.
TextPos column_position(const DocumentView& editor, BytePos at);
// The byte of the character whose cells contain a column, a line past the
// end meaning the end of the last line's text; the line is clamped and a
// column below 0 is 0.
BytePos byte_position(const DocumentView& editor, TextPos at);

// Bytes between the selection's start and end, terminators in between
// included; 0 for an empty selection.
std::int64_t selection_byte_count(const DocumentView& editor);
// The selected bytes; an empty block for an empty selection or after the
// out-of-memory box.
ByteBlock copy_selection(DocumentView& editor);
// The bytes from one position to a later one; an empty block when there are
// none or after the out-of-memory box.
ByteBlock copy_bytes(DocumentView& editor, BytePos from, BytePos to);

BytePos advance_bytes(const DocumentView& editor, BytePos from, std::int64_t count);
// The position with its offset cut back to the end of its line's text.
BytePos within_text(const DocumentView& editor, BytePos at);
// The position `count` bytes further on, terminator bytes counting and lines
// crossed; stops at the end of the document.
TextPos advance_position(const DocumentView& editor, TextPos from, std::int64_t count);

}  // namespace lumaret
