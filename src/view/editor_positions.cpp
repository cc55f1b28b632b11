/*
 * Answers position questions for the editor by handing its lines, tab size, caret and selection to
 * the document's position functions. The caret and selection are kept as visual columns, so
 * whatever counts or copies bytes converts them to offsets first, and results meant for the caret
 * are converted back. The tab size is read on each call, so answers follow a changed setting at
 * once.
 */
#include "view/editor_positions.h"

#include "view/document_view.h"
#include "view/memory.h"

namespace lumaret {
namespace {

std::int32_t tab_size(const DocumentView& editor) { return editor.settings.tab_size; }

// The selection's ends as byte positions.
BytePos selection_start(const DocumentView& editor) {
    return {offset_of_column(editor, editor.selection.start.col, editor.selection.start.line),
            editor.selection.start.line};
}

BytePos selection_end(const DocumentView& editor) {
    return {offset_of_column(editor, editor.selection.end.col, editor.selection.end.line), editor.selection.end.line};
}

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
    // The stored caret column may lie inside a tab or past the text. With a tab size of 4, column
    // 2 inside a leading tab gives 0.
    return find_column(editor, editor.selection.caret.col, editor.selection.caret.line).start_column;
}

ColumnHit find_column(const DocumentView& editor, std::int32_t column, std::int32_t line) {
    return editor.document.columns().find_column(tab_size(editor), column, line);
}

std::int32_t caret_offset(const DocumentView& editor) {
    return offset_of_column(editor, editor.selection.caret.col, editor.selection.caret.line);
}

std::int64_t selection_byte_count(const DocumentView& editor) {
    // Equal ends, and ends in the wrong order, count as empty, so byte_count is only asked about a
    // start before its end.
    if (!(editor.selection.start < editor.selection.end)) return 0;
    return byte_count(editor.document.lines(), selection_start(editor), selection_end(editor));
}

ByteBlock copy_selection(DocumentView& editor) {
    if (selection_byte_count(editor) <= 0) return {};
    return copy_bytes(editor, selection_start(editor), selection_end(editor));
}

ByteBlock copy_bytes(DocumentView& editor, BytePos from, BytePos to) {
    const ByteBlock block = copy_bytes(editor.document.lines(), editor.platform.heap, from, to);
    // A null block can mean an empty range or a failed allocation. The byte count tells them
    // apart, so the box appears only when there was something to copy.
    if (block.data == nullptr && byte_count(editor.document.lines(), from, to) > 0) report_out_of_memory(editor);
    return block;
}

BytePos advance_bytes(const DocumentView& editor, BytePos from, std::int64_t count) {
    return advance_bytes(editor.document.lines(), from, count);
}

TextPos advance_position(const DocumentView& editor, TextPos from, std::int64_t count) {
    // The count is in bytes, not columns, so the way leads through offsets and back to a column on
    // the line reached. From column 0 before a tab, with a tab size of 4, one byte leads to column
    // 4.
    const BytePos end = advance_bytes(editor, {offset_of_column(editor, from.col, from.line), from.line}, count);
    return {column_of_offset(editor, end.offset, end.line), end.line};
}

}  // namespace lumaret
