#include "view/editor_positions.h"

#include "view/document_view.h"
#include "view/memory.h"

namespace lumaret {
namespace {

std::int32_t tab_size(const DocumentView& editor) { return editor.settings.tab_size; }

// The selection's ends as byte positions.
BytePos selection_start(const DocumentView& editor) {
    const EditorState& s = editor.state;
    return {offset_of_column(editor, s.sel_start_col, s.sel_start_line), s.sel_start_line};
}

BytePos selection_end(const DocumentView& editor) {
    const EditorState& s = editor.state;
    return {offset_of_column(editor, s.sel_end_col, s.sel_end_line), s.sel_end_line};
}

}  // namespace

std::int32_t line_text_length(const DocumentView& editor, std::int32_t line) {
    return line_text_length(editor.state.lines(), line);
}

std::int32_t column_of_offset(const DocumentView& editor, std::int32_t offset, std::int32_t line) {
    return column_of_offset(editor.state.lines(), tab_size(editor), offset, line);
}

std::int32_t offset_of_column(const DocumentView& editor, std::int32_t column, std::int32_t line) {
    return offset_of_column(editor.state.lines(), tab_size(editor), column, line);
}

std::int32_t line_width(const DocumentView& editor, std::int32_t line) {
    return line_width(editor.state.lines(), tab_size(editor), line);
}

std::int32_t caret_char_column(const DocumentView& editor) {
    const EditorState& s = editor.state;
    return char_start_column(s.lines(), tab_size(editor), s.caret_col, s.caret_line);
}

std::int32_t caret_offset(const DocumentView& editor) {
    return offset_of_column(editor, editor.state.caret_col, editor.state.caret_line);
}

std::int64_t selection_byte_count(const DocumentView& editor) {
    const EditorState& s = editor.state;
    if (!(s.sel_start() < s.sel_end())) return 0;
    return byte_count(s.lines(), selection_start(editor), selection_end(editor));
}

ByteBlock copy_selection(DocumentView& editor) {
    if (selection_byte_count(editor) <= 0) return {};
    return copy_bytes(editor, selection_start(editor), selection_end(editor));
}

ByteBlock copy_bytes(DocumentView& editor, BytePos from, BytePos to) {
    const ByteBlock block = copy_bytes(editor.state.lines(), editor.platform.heap, from, to);
    if (block.data == nullptr && byte_count(editor.state.lines(), from, to) > 0) report_out_of_memory(editor);
    return block;
}

BytePos advance_bytes(const DocumentView& editor, BytePos from, std::int64_t count) {
    return advance_bytes(editor.state.lines(), from, count);
}

TextPos advance_position(const DocumentView& editor, TextPos from, std::int64_t count) {
    const BytePos end = advance_bytes(editor, {offset_of_column(editor, from.col, from.line), from.line}, count);
    return {column_of_offset(editor, end.offset, end.line), end.line};
}

}  // namespace lumaret
