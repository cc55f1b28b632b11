#include "view/scroll.h"

#include "view/document_view.h"
#include "view/geometry.h"

namespace lumaret {
namespace {

int read_pos(ScrollBarPort& bars, ScrollAxis axis) {
    ScrollBarState bar;
    if (!bars.has_scroll_bar(axis) || !bars.read_scroll_bar(axis, bar)) return 0;
    return bar.pos;
}

int read_page(ScrollBarPort& bars, ScrollAxis axis) {
    ScrollBarState bar;
    if (!bars.has_scroll_bar(axis) || !bars.read_scroll_bar(axis, bar) || bar.page == 0) return 1;
    return bar.page;
}

}  // namespace

int get_vscroll_pos(const DocumentView& editor) { return read_pos(editor.platform.window, ScrollAxis::vertical); }
int get_hscroll_pos(const DocumentView& editor) { return read_pos(editor.platform.window, ScrollAxis::horizontal); }
int get_vscroll_page(const DocumentView& editor) { return read_page(editor.platform.window, ScrollAxis::vertical); }
int get_hscroll_page(const DocumentView& editor) { return read_page(editor.platform.window, ScrollAxis::horizontal); }

namespace {

void set_scroll_pos(DocumentView& editor, ScrollAxis axis, int pos) {
    WindowPort& window = editor.platform.window;
    const int old = read_pos(window, axis);
    if (pos == old) return;
    window.write_scroll_pos(axis, pos);
    const int now = read_pos(window, axis);
    if (now == old) return;
    if (axis == ScrollAxis::vertical) {
        window.scroll_pixels(0, cell_pixel(std::int64_t{old} - now, editor.font.cell_height, 0));
    } else {
        window.scroll_pixels(cell_pixel(std::int64_t{old} - now, editor.font.cell_width, 0), 0);
    }
}

}  // namespace

void set_vscroll_pos(DocumentView& editor, int pos) { set_scroll_pos(editor, ScrollAxis::vertical, pos); }
void set_hscroll_pos(DocumentView& editor, int pos) { set_scroll_pos(editor, ScrollAxis::horizontal, pos); }

namespace {

void on_scroll(DocumentView& editor, ScrollAxis axis, ScrollRequest request) {
    ScrollBarPort& bars = editor.platform.window;
    const int pos = read_pos(bars, axis);
    ScrollBarState bar;
    int target = pos;
    switch (request) {
        case ScrollRequest::line_up: target = pos - 1; break;
        case ScrollRequest::line_down: target = pos + 1; break;
        case ScrollRequest::page_up: target = pos - read_page(bars, axis); break;
        case ScrollRequest::page_down: target = pos + read_page(bars, axis); break;
        case ScrollRequest::thumb_position:
        case ScrollRequest::thumb_track:
            if (bars.read_scroll_bar(axis, bar)) target = bar.track_pos;
            break;
        case ScrollRequest::top: target = 0; break;
        case ScrollRequest::bottom:
            target = bars.has_scroll_bar(axis) && bars.read_scroll_bar(axis, bar) ? bar.max : 0;
            break;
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
