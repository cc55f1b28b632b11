/*
 * Turns typing, deleting and opening lines into calls to insert_bytes, which replaces the
 * selection. A deletion selects the bytes to go and then inserts none. Where the caret or
 * selection has to move first, an extra undo record is pushed before the move and an UndoGroup
 * ties it to the edit, so that one undo takes back both. The insert mode setting decides whether
 * typing first selects a byte to overwrite.
 */
#include "editing/editing_actions.h"

#include <algorithm>
#include <cstring>

#include "view/document_view.h"
#include "editing/mutation.h"
#include "editing/undo.h"
#include "view/caret.h"
#include "view/caret_motion.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/memory.h"
#include "view/selection.h"

namespace lumaret {
namespace {

constexpr InsertOptions plain_edit{
    .record_undo = true, .select_inserted = false, .notify = true, .keep_search_origin = false};

// Deletes from the caret to `target` after a grouping record, so undo puts
// back the user's own caret.
void delete_to(DocumentView& editor, BytePos target) {
    UndoGroup group(editor.document.history());
    if (!push_undo_record(editor, 0, UndoCapture::selection)) return;
    // The target may lie on either side of the caret: delete_forward passes a later position,
    // backspace an earlier one.
    set_selection_bytes(editor, editor.selection.caret, target);
    insert_bytes(editor, nullptr, 0, plain_edit);
}

std::int32_t leading_tabs(const DocumentView& editor, std::int32_t line) {
    const LineBytes l = editor.document.lines().bytes(line);
    std::int32_t count = 0;
    while (count < l.length && l[count] == byte_tab) ++count;
    return count;
}

}  // namespace

void type_text(DocumentView& editor, const std::uint8_t* bytes, std::int32_t count) {
    const bool had_selection = has_selection(editor);
    UndoGroup group(editor.document.history());
    if (!editor.settings.insert_mode && !had_selection) {
        if (!push_undo_record(editor, 0, UndoCapture::selection)) return;
        const BytePos caret = editor.selection.caret;
        // Past the end of the text nothing is overwritten.
        const std::int32_t end = std::min(caret.offset + 1, line_text_length(editor, caret.line));
        // With the text "abc", offset 1 gives end 2 and replaces the b; offset 3 gives min(4, 3) =
        // 3, an empty selection, so the typed bytes are simply added.
        set_selection_bytes(editor, caret, {end, caret.line});
    }
    if (!insert_bytes(editor, bytes, count, plain_edit)) return;
    UndoHistory& history = editor.document.history();
    UndoRecord* record = history.undo_list.last();
    record->typing = true;
    const BytePos caret = editor.selection.caret;
    // The last typed position is stale once an undo took its line away.
    if (!had_selection && record->prev != nullptr && record->prev->typing &&
        history.last_typing.line < editor.document.lines().count() &&
        caret == within_text(editor, advance_bytes(editor, within_text(editor, history.last_typing), 1))) {
        // After a byte typed at offset 5, last_typing is 6; the next one leaves the caret at 7,
        // which is 6 + 1, and joins. A two-byte character would leave it at 8 and stay a step of
        // its own.
        group.join_previous_step();
    }
    history.last_typing = caret;
}

void delete_forward(DocumentView& editor) {
    if (has_selection(editor)) {
        insert_bytes(editor, nullptr, 0, plain_edit);
        return;
    }
    BytePos next;
    // Returning before delete_to means that a Delete with nothing after the caret adds no undo
    // record.
    if (!next_char_position(editor, {caret_offset(editor), editor.selection.caret.line}, next)) return;
    delete_to(editor, next);
}

void backspace(DocumentView& editor) {
    if (has_selection(editor)) {
        insert_bytes(editor, nullptr, 0, plain_edit);
        return;
    }
    const std::int32_t offset = caret_offset(editor);
    const std::int32_t line = editor.selection.caret.line;
    if (offset == 0 && line == 0) return;
    delete_to(editor, offset > 0 ? BytePos{offset - 1, line} : BytePos{line_text_length(editor, line - 1), line - 1});
}

void insert_new_line(DocumentView& editor, NewLine where) {
    UndoGroup group(editor.document.history());
    bool above_first_line = false;
    if (where != NewLine::at_caret) {
        const bool below = where == NewLine::below;
        const std::int32_t target = !has_selection(editor)
                                        ? editor.selection.caret.line
                                        : (below ? editor.selection.end.line : editor.selection.start.line);
        if (!push_undo_record(editor, 0, UndoCapture::nothing)) return;
        clear_selection(editor);
        const std::int32_t line = below ? target : target - 1;
        above_first_line = line < 0;
        const CaretMove quiet{.reset_anchor = true, .forget_search_origin = true, .notify = false};
        if (above_first_line) {
            move_caret(editor, 0, 0, quiet);
        } else {
            move_caret(editor, line_width(editor, line), line, quiet);
        }
    }
    const std::int32_t tabs = leading_tabs(editor, editor.selection.caret.line);
    auto* payload = static_cast<std::uint8_t*>(allocate_or_report(editor, static_cast<std::size_t>(tabs) + 2));
    if (payload == nullptr) return;
    // Above the first line the indentation goes before the new break, so the
    // new empty line is indented like the one it opens above.
    const std::int32_t break_at = above_first_line ? tabs : 0;
    // With two TABs the payload is CR LF TAB TAB, or TAB TAB CR LF above the first line.
    std::memset(payload, byte_tab, static_cast<std::size_t>(tabs) + 2);
    payload[break_at] = byte_cr;
    payload[break_at + 1] = byte_lf;
    const bool inserted = insert_bytes(editor, payload, tabs + 2, plain_edit);
    editor.platform.heap.release(payload);
    if (inserted && above_first_line) {
        // The insertion leaves the caret behind the break, on the old first line; this takes it
        // back to the new line, after its TABs.
        move_caret(editor, column_of_offset(editor, tabs, 0), 0,
                   {.reset_anchor = true, .forget_search_origin = true, .notify = true});
    }
}

void insert_payload(DocumentView& editor, const std::uint8_t* bytes, std::int32_t count) {
    insert_bytes(editor, bytes, count, plain_edit);
}

void set_insert_mode(DocumentView& editor, std::int32_t mode) {
    EditSurfacePort& surface = editor.platform.window;
    if (mode == editor.settings.insert_mode) return;
    // Invalidated before and after the change, since the caret's rectangle may differ between the
    // modes.
    surface.invalidate(get_caret_rect(editor));
    editor.settings.insert_mode = mode;
    surface.invalidate(get_caret_rect(editor));
    if (editor.flags.edit_has_focus) {
        if (!editor.flags.caret_visible) {
            editor.flags.caret_visible = true;
            surface.invalidate(get_caret_rect(editor));
        }
        surface.start_caret_timer();
    }
    update_status_insert_mode(editor);
    fit_status_parts(editor);
}

}  // namespace lumaret
