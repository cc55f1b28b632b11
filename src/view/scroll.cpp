/*
 * Turns scroll requests into a new first visible line or column and moves the edit window's pixels
 * to match. Both axes share one path: a request becomes a target position, the bar model in the
 * view state takes it, and the distance it really moved becomes a pixel scroll. Placing the view
 * directly skips that pixel step, so its callers must repaint the whole view themselves.
 */
#include "view/scroll.h"

#include "view/document_view.h"
#include "view/geometry.h"
#include "view/view_updates.h"

namespace lumaret {
namespace {

ScrollBarModel& bar_of(DocumentView& editor, ScrollAxis axis) {
    return axis == ScrollAxis::vertical ? editor.view_state.vertical : editor.view_state.horizontal;
}

}  // namespace

int get_vscroll_pos(const DocumentView& editor) { return editor.view_state.vertical.visible_pos(); }
int get_hscroll_pos(const DocumentView& editor) { return editor.view_state.horizontal.visible_pos(); }
int get_vscroll_page(const DocumentView& editor) { return editor.view_state.vertical.visible_page(); }
int get_hscroll_page(const DocumentView& editor) { return editor.view_state.horizontal.visible_page(); }

void scroll_pixels_by_cells(DocumentView& editor, std::int64_t columns, std::int64_t lines) {
    // Either distance may be zero, since a scroll along one axis passes 0 for the other; the
    // window is called only if something moves.
    const int dx = cell_pixel(columns, editor.font.cell_width, 0);
    const int dy = cell_pixel(lines, editor.font.cell_height, 0);
    if (dx != 0 || dy != 0) editor.platform.window.scroll_pixels(dx, dy);
}

namespace {

void set_scroll_pos(DocumentView& editor, ScrollAxis axis, int pos) {
    ScrollBarModel& bar = bar_of(editor, axis);
    const int old = bar.visible_pos();
    if (pos == old) return;
    bar.set_pos(pos);
    // Read back because the bar may clamp: asking for -1 at position 0 leaves it at 0, and then no
    // pixels may move.
    const int now = bar.visible_pos();
    if (now == old) return;
    if (axis == ScrollAxis::vertical) {
        scroll_pixels_by_cells(editor, 0, std::int64_t{old} - now);
    } else {
        scroll_pixels_by_cells(editor, std::int64_t{old} - now, 0);
    }
    present_unless_held(editor);
}

}  // namespace

void set_vscroll_pos(DocumentView& editor, int pos) { set_scroll_pos(editor, ScrollAxis::vertical, pos); }
void set_hscroll_pos(DocumentView& editor, int pos) { set_scroll_pos(editor, ScrollAxis::horizontal, pos); }

// Presents even when neither position changes, unlike a scroll, which returns early.
void place_view(DocumentView& editor, int top_line, int left_column) {
    editor.view_state.vertical.set_pos(top_line);
    editor.view_state.horizontal.set_pos(left_column);
    present_unless_held(editor);
}

void reset_scroll_positions(DocumentView& editor) { place_view(editor, 0, 0); }

namespace {

// Only the thumb's tracking position is the bar's own: everything else the
// view knows.
void on_scroll(DocumentView& editor, ScrollAxis axis, ScrollRequest request) {
    const ScrollBarModel& bar = bar_of(editor, axis);
    const int pos = bar.visible_pos();
    ScrollBarState state;
    int target = pos;
    switch (request) {
        case ScrollRequest::line_up: target = pos - 1; break;
        case ScrollRequest::line_down: target = pos + 1; break;
        case ScrollRequest::page_up: target = pos - bar.visible_page(); break;
        case ScrollRequest::page_down: target = pos + bar.visible_page(); break;
        case ScrollRequest::thumb_position:
        case ScrollRequest::thumb_track:
            // If the bar can't be read, the target stays at the current position and the request
            // does nothing.
            if (editor.platform.window.read_scroll_bar(axis, state)) target = state.track_pos;
            break;
        case ScrollRequest::top: target = 0; break;
        // May lie beyond the last page; the clamp in the bar brings it back. A hidden bar stays at
        // 0.
        case ScrollRequest::bottom: target = bar.shown ? bar.max : 0; break;
        case ScrollRequest::end_scroll: break;
    }
    set_scroll_pos(editor, axis, target);
}

}  // namespace

void on_vertical_scroll(DocumentView& editor, ScrollRequest request) {
    on_scroll(editor, ScrollAxis::vertical, request);
}
void on_horizontal_scroll(DocumentView& editor, ScrollRequest request) {
    on_scroll(editor, ScrollAxis::horizontal, request);
}

}  // namespace lumaret
