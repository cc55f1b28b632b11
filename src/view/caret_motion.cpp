/*
 * Turns a requested position into a byte on a line plus a remembered column, and stores both as
 * the caret. Moves by column and by byte meet in `move_caret_at`, which ends a rectangle, stores
 * the caret, then scrolls, and last updates the selection from the stored caret. The placing
 * functions below only store and repaint, so the rectangle code can use them without ending
 * itself.
 */
#include "view/caret_motion.h"

#include <algorithm>

#include "view/block_selection.h"
#include "view/caret.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/scroll.h"
#include "view/selection.h"

namespace lumaret {
namespace {

// The byte of the character whose cells contain `col` on `line`, which is
// clamped to the document.
BytePos caret_byte(const DocumentView& editor, std::int32_t col, std::int32_t line) {
    line = std::clamp(line, 0, editor.document.lines().count() - 1);
    return {offset_of_column(editor, col, line), line};
}

}  // namespace

void place_caret_at(DocumentView& editor, BytePos at, std::int32_t column) {
    // The rectangle is worked out from the stored caret, so the old one has to be taken before the
    // fields change.
    const Rect old_rect = get_caret_rect(editor);
    editor.selection.caret = at;
    editor.selection.caret_column = column;
    const Rect new_rect = get_caret_rect(editor);
    if (old_rect.left != new_rect.left || old_rect.top != new_rect.top) {
        editor.platform.window.invalidate(old_rect);
        editor.platform.window.invalidate(new_rect);
    }
}

void place_caret(DocumentView& editor, std::int32_t col, std::int32_t line) {
    place_caret_at(editor, caret_byte(editor, col, line), col);
}

void ensure_caret_visible(DocumentView& editor) {
    if (editor.selection.caret.line < get_vscroll_pos(editor)) set_vscroll_pos(editor, editor.selection.caret.line);
    const int vpage = get_vscroll_page(editor);
    if (get_vscroll_pos(editor) + vpage < editor.selection.caret.line + 1)
        set_vscroll_pos(editor, editor.selection.caret.line - vpage + 1);
    const std::int32_t column = caret_char_column(editor);
    if (column < get_hscroll_pos(editor)) set_hscroll_pos(editor, column);
    const int hpage = get_hscroll_page(editor);
    if (get_hscroll_pos(editor) + hpage < column + 1) set_hscroll_pos(editor, column - hpage + 1);
}

void move_caret_at(DocumentView& editor, BytePos at, std::int32_t column, CaretMove how) {
    // Every move but the rectangle's own ends a rectangle.
    end_block(editor);
    // A caret moves when its column or line does, as the user sees it chosen.
    const bool moved =
        at.line != editor.selection.caret.line ||
        (column != no_caret_column ? column : column_of_offset(editor, at.offset, at.line)) != caret_column(editor);
    // A caret that stays put skips the status bar and the blink, but the steps after this still
    // run.
    if (moved) {
        place_caret_at(editor, at, column);
        if (how.notify) {
            update_status_position(editor);
            if (editor.flags.edit_has_focus) {
                if (!editor.flags.caret_visible) {
                    editor.flags.caret_visible = true;
                    editor.platform.window.invalidate(get_caret_rect(editor));
                }
                editor.platform.window.start_caret_timer();
            }
        }
    } else if (column != no_caret_column) {
        // The same column, now known rather than found from the byte.
        editor.selection.caret_column = column;
    }
    // Done even without a move, so that a caret scrolled out of sight comes back into view.
    if (how.notify) ensure_caret_visible(editor);
    if (how.forget_search_origin) forget_search_origin(editor.search);
    if (how.reset_anchor) {
        editor.selection.anchor = editor.selection.caret;
        clear_selection(editor);
    } else {
        // The anchor stays fixed, so repeated moves grow or shrink the same selection.
        set_selection_bytes(editor, editor.selection.anchor, editor.selection.caret);
    }
}

void move_caret(DocumentView& editor, std::int32_t col, std::int32_t line, CaretMove how) {
    move_caret_at(editor, caret_byte(editor, col, line), col, how);
}

// The line is clamped first because the column and the length are both looked up on it. The byte
// is then held within the text: offset 50 on a line of 12 bytes becomes 12.
void move_caret_to_byte(DocumentView& editor, std::int32_t offset, std::int32_t line, CaretMove how) {
    line = std::clamp(line, 0, editor.document.lines().count() - 1);
    const std::int32_t column = column_of_offset(editor, offset, line);
    move_caret_at(editor, {std::clamp(offset, 0, line_text_length(editor, line)), line}, column, how);
}

}  // namespace lumaret
