// Scroll positions and pages, which the view keeps (view/view_state.h) and
// gives to the edit window's scroll bars: a hidden bar reads as position 0
// and page 1.
#pragma once

#include <cstdint>

namespace lumaret {

struct DocumentView;

int get_vscroll_pos(const DocumentView& editor);
int get_hscroll_pos(const DocumentView& editor);
int get_vscroll_page(const DocumentView& editor);
int get_hscroll_page(const DocumentView& editor);

// Scroll to a first visible line or column. The bar clamps the position; the
// pixels move by whole cells and only the uncovered strip is repainted.
void set_vscroll_pos(DocumentView& editor, int pos);
void set_hscroll_pos(DocumentView& editor, int pos);

// Puts the first visible line and column where asked (clamped as the bars
// clamp) without moving any pixels, for a view that is repainted whole: a
// new document, a new zoom.
void place_view(DocumentView& editor, int top_line, int left_column);
void reset_scroll_positions(DocumentView& editor);

// Moves the edit window's pixels by whole cells, once for both directions.
void scroll_pixels_by_cells(DocumentView& editor, std::int64_t columns, std::int64_t lines);

// What the user asked of a scroll bar. On the horizontal bar "up" is left and
// "down" is right.
enum class ScrollRequest {
    line_up,
    line_down,
    page_up,
    page_down,
    thumb_position,  // the thumb was dropped: go where the bar's tracking position says
    thumb_track,     // the thumb is being dragged: follow it at once
    top,
    bottom,
    end_scroll,
};

// Scrolls as the request asks; the position is clamped as the bar clamps it,
// so "bottom" shows the last page. Only a dragged thumb is read from the bar.
void on_vertical_scroll(DocumentView& editor, ScrollRequest request);
void on_horizontal_scroll(DocumentView& editor, ScrollRequest request);

}  // namespace lumaret
