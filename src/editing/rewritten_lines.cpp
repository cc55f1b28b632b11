/*
 * Stages a rewrite so that what can fail comes first: slots and buffers are taken while the old
 * lines still stand, then swapped into the line table by pointer, and the observer hears of it at
 * the end. Taken slots belong to the caller until the swap.
 */
#include "editing/rewritten_lines.h"

#include <algorithm>

#include "editing/edit_session.h"
#include "view/caret.h"

namespace lumaret {

Line* take_rewritten_line(EditSession& editor, std::int64_t length) {
    // The 64-bit length lets a sum past INT32_MAX be refused here, before the casts below could
    // cut it short.
    if (length > INT32_MAX) return nullptr;
    Line* slot = editor.state.pool.alloc_line_slot();
    if (slot == nullptr) return nullptr;
    *slot = Line{nullptr, nullptr, nullptr, 0, 0};
    // A line emptied by the pass holds no buffer, as after an edit.
    if (length == 0) return slot;
    slot->own_buffer = static_cast<std::uint8_t*>(editor.platform.heap.allocate(static_cast<std::size_t>(length)));
    if (slot->own_buffer == nullptr) {
        editor.state.pool.release_line_slot(slot);
        return nullptr;
    }
    slot->data = slot->own_buffer;
    slot->capacity = slot->length = static_cast<std::int32_t>(length);
    return slot;
}

void release_rewritten_lines(EditSession& editor, std::vector<RewrittenLine>& lines) {
    for (const RewrittenLine& line : lines) editor.state.pool.release_line_slot(line.slot);
    lines.clear();
}

void hide_caret_for_edit(EditSession& editor) {
    if (!editor.state.caret_visible) return;
    editor.state.caret_visible = false;
    editor.platform.window.invalidate(get_caret_rect(editor));
}

void put_rewritten_lines(EditSession& editor, const std::vector<RewrittenLine>& lines) {
    EditorState& s = editor.state;
    for (const RewrittenLine& line : lines) {
        // The old slot goes back before its table entry is overwritten. The vector still names the
        // new slots afterwards, so it must not then go to release_rewritten_lines.
        editor.state.pool.release_line_slot(s.lines[line.index]);
        s.lines.set(line.index, line.slot);
    }
}

void raise_column_extent(EditSession& editor, std::int64_t widest) {
    EditorState& s = editor.state;
    // The extent is one past the widest column and never shrinks here: with an extent of 81, 80
    // changes nothing and 100 makes it 101.
    if (widest + 1 > s.column_extent) {
        s.column_extent = static_cast<std::int32_t>(std::min<std::int64_t>(widest + 1, INT32_MAX));
    }
}

void mark_modified(EditSession& editor) {
    if (editor.state.modified) return;
    editor.state.modified = true;
    editor.state.observer->modified_changed();
}

void finish_rewrite(EditSession& editor, std::int64_t widest) {
    raise_column_extent(editor, widest);
    editor.state.observer->all_lines_changed();
    editor.state.observer->extent_changed();
    mark_modified(editor);
}

}  // namespace lumaret
