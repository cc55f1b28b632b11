#include "view/caret_motion.h"

#include <algorithm>

#include "view/caret.h"
#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/layout.h"
#include "view/scroll.h"
#include "view/selection.h"

namespace lumaret {

void place_caret(DocumentView& editor, std::int32_t col, std::int32_t line) {
    const Rect old_rect = get_caret_rect(editor);
    editor.selection.caret.col = col;
    editor.selection.caret.line = line;
    const Rect new_rect = get_caret_rect(editor);
    if (old_rect.left != new_rect.left || old_rect.top != new_rect.top) {
        editor.platform.window.invalidate(old_rect);
        editor.platform.window.invalidate(new_rect);
    }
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

void move_caret(DocumentView& editor, std::int32_t col, std::int32_t line, CaretMove how) {
    line = std::clamp(line, 0, editor.document.lines().count() - 1);
    if (col != editor.selection.caret.col || line != editor.selection.caret.line) {
        place_caret(editor, col, line);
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
    }
    if (how.notify) ensure_caret_visible(editor);
    if (how.forget_search_origin) forget_search_origin(editor);
    if (how.reset_anchor) {
        editor.selection.anchor.col = editor.selection.caret.col;
        editor.selection.anchor.line = editor.selection.caret.line;
        clear_selection(editor);
    } else {
        set_selection(editor, editor.selection.anchor, editor.selection.caret);
    }
}

void move_caret_to_byte(DocumentView& editor, std::int32_t offset, std::int32_t line, CaretMove how) {
    line = std::clamp(line, 0, editor.document.lines().count() - 1);
    move_caret(editor, column_of_offset(editor, offset, line), line, how);
}

}  // namespace lumaret
