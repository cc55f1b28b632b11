/*
 * Turns the caret's line and column into a pixel rectangle and repaints it as focus and blink
 * phase change. The rectangle is worked out afresh on each call from the caret, scroll positions,
 * font and insert mode, so it must be taken again after any of these change. The focus flag gates
 * blinking and moving the system caret: gaining focus sets it, losing focus clears it.
 */
#include "view/caret.h"

#include "view/document_view.h"
#include "view/editor_positions.h"
#include "view/geometry.h"
#include "view/scroll.h"

namespace lumaret {

Rect get_caret_rect(const DocumentView& editor) {
    const int hpos = get_hscroll_pos(editor);
    const int start = caret_char_column(editor);
    Rect rect;
    const FontMetrics& font = editor.font;
    // With the caret's character at column 10, a scroll position of 4, 8-pixel cells and a left
    // margin of 2, the left edge is 6 * 8 + 2 = 50. A caret scrolled off to the left gives a
    // negative difference.
    rect.left = cell_pixel(std::int64_t{start} - hpos, font.cell_width, font.text_area_left);
    rect.top = cell_pixel(std::int64_t{editor.selection.caret.line} - get_vscroll_pos(editor), font.cell_height, 0);
    rect.bottom = rect.top + font.cell_height;
    if (editor.settings.insert_mode) {
        rect.right = rect.left + font.caret_width;
        return rect;
    }
    int end = start + 1;
    const std::int32_t offset = caret_offset(editor);
    if (offset < line_text_length(editor, editor.selection.caret.line)) {
        end = column_of_offset(editor, offset + 1, editor.selection.caret.line);
    }
    rect.right = cell_pixel(std::int64_t{end} - hpos, font.cell_width, font.text_area_left);
    return rect;
}

// The system caret goes with the real focus, whatever the flag says: start-up
// sets the flag before the window has the focus.
void caret_focus_gained(DocumentView& editor) {
    editor.platform.window.create_system_caret(get_caret_rect(editor));
    if (editor.flags.edit_has_focus) return;
    // Focus starts in the visible phase, so the caret shows at once and not after the first blink.
    editor.flags.caret_visible = true;
    editor.platform.window.invalidate(get_caret_rect(editor));
    editor.platform.window.start_caret_timer();
    editor.flags.edit_has_focus = true;
}

void caret_focus_lost(DocumentView& editor) {
    editor.platform.window.destroy_system_caret();
    if (!editor.flags.edit_has_focus) return;
    editor.platform.window.invalidate(get_caret_rect(editor));
    editor.platform.window.stop_caret_timer();
    editor.flags.edit_has_focus = false;
}

void sync_system_caret(DocumentView& editor) {
    if (!editor.flags.edit_has_focus) return;
    const Rect caret = get_caret_rect(editor);
    editor.platform.window.move_system_caret(caret.left, caret.top);
}

void caret_blink(DocumentView& editor) {
    if (!editor.flags.edit_has_focus) return;
    editor.flags.caret_visible = !editor.flags.caret_visible;
    editor.platform.window.invalidate(get_caret_rect(editor));
}

}  // namespace lumaret
