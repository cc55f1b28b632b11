/*
 * Answers position questions for a whole editor by handing the document's line and column
 * functions what they need from it: its lines, its tab size and, for copies, its heap. Two kinds
 * of position meet here: a BytePos counts bytes within a line, a TextPos counts cells, and turning
 * one into the other depends on the tab size in use. Nothing is kept between calls, so a result
 * holds until the text, the tab size or the caret changes.
 */
#include "view/editor_positions.h"

#include "view/document_view.h"
#include "view/memory.h"

namespace lumaret {
namespace {

std::int32_t tab_size(const DocumentView& editor) { return editor.settings.tab_size; }

}  // namespace

std::int32_t line_text_length(const DocumentView& editor, std::int32_t line) {
    return line_text_length(editor.document.lines(), line);
}

std::int32_t column_of_offset(const DocumentView& editor, std::int32_t offset, std::int32_t line) {
    return editor.document.columns().column_of_offset(tab_size(editor), offset, line);
}

std::int32_t offset_of_column(const DocumentView& editor, std::int32_t column, std::int32_t line) {
    return editor.document.columns().find_column(tab_size(editor), column, line).offset;
}

std::int32_t line_width(const DocumentView& editor, std::int32_t line) {
    return editor.document.columns().line_width(tab_size(editor), line);
}

std::int32_t caret_char_column(const DocumentView& editor) {
    return column_of_offset(editor, editor.selection.caret.offset, editor.selection.caret.line);
}

std::int32_t caret_column(const DocumentView& editor) {
    const std::int32_t column = editor.selection.caret_column;
    return column != no_caret_column ? column : caret_char_column(editor);
}

TextPos caret_position(const DocumentView& editor) { return {caret_column(editor), editor.selection.caret.line}; }

TextPos column_position(const DocumentView& editor, BytePos at) {
    return {column_of_offset(editor, at.offset, at.line), at.line};
}

BytePos byte_position(const DocumentView& editor, TextPos at) {
    const std::int32_t last = editor.document.lines().count() - 1;
    if (at.line > last) return {line_text_length(editor, last), last};
    const std::int32_t line = at.line < 0 ? 0 : at.line;
    return {at.col <= 0 ? 0 : offset_of_column(editor, at.col, line), line};
}

ColumnHit find_column(const DocumentView& editor, std::int32_t column, std::int32_t line) {
    return editor.document.columns().find_column(tab_size(editor), column, line);
}

std::int32_t caret_offset(const DocumentView& editor) { return editor.selection.caret.offset; }

std::int64_t selection_byte_count(const DocumentView& editor) {
    if (!(editor.selection.start < editor.selection.end)) return 0;
    return byte_count(editor.document.lines(), editor.selection.start, editor.selection.end);
}

ByteBlock copy_selection(DocumentView& editor) {
    if (selection_byte_count(editor) <= 0) return {};
    return copy_bytes(editor, editor.selection.start, editor.selection.end);
}

ByteBlock copy_bytes(DocumentView& editor, BytePos from, BytePos to) {
    const ByteBlock block = copy_bytes(editor.document.lines(), editor.platform.heap, from, to);
    // An empty block is the normal result for an empty range, so the box is shown just when there
    // were bytes to copy.
    if (block.data == nullptr && byte_count(editor.document.lines(), from, to) > 0) report_out_of_memory(editor);
    return block;
}

BytePos advance_bytes(const DocumentView& editor, BytePos from, std::int64_t count) {
    return advance_bytes(editor.document.lines(), from, count);
}

BytePos within_text(const DocumentView& editor, BytePos at) {
    // The line must exist, as it is not clamped here. Offset 12 on a line of 8 bytes becomes 8.
    const std::int32_t length = line_text_length(editor, at.line);
    return {at.offset < length ? at.offset : length, at.line};
}

TextPos advance_position(const DocumentView& editor, TextPos from, std::int64_t count) {
    // The count is in bytes, so the column is turned into an offset first and back into a column
    // at the end. A start inside a tab's cells therefore counts from the tab's own byte.
    const BytePos end = advance_bytes(editor, {offset_of_column(editor, from.col, from.line), from.line}, count);
    return {column_of_offset(editor, end.offset, end.line), end.line};
}

}  // namespace lumaret
