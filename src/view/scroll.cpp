#include "view/scroll.h"

#include "app/editor.h"

namespace lumaret {
namespace {

int read_pos(const Editor& editor, ScrollAxis axis) {
    WindowPort& window = editor.platform.window;
    ScrollBarState bar;
    if (!window.has_scroll_bar(axis) || !window.read_scroll_bar(axis, bar)) return 0;
    return bar.pos;
}

int read_page(const Editor& editor, ScrollAxis axis) {
    WindowPort& window = editor.platform.window;
    ScrollBarState bar;
    if (!window.has_scroll_bar(axis) || !window.read_scroll_bar(axis, bar) || bar.page == 0) return 1;
    return bar.page;
}

}  // namespace

int get_vscroll_pos(const Editor& editor) { return read_pos(editor, ScrollAxis::vertical); }
int get_hscroll_pos(const Editor& editor) { return read_pos(editor, ScrollAxis::horizontal); }
int get_vscroll_page(const Editor& editor) { return read_page(editor, ScrollAxis::vertical); }
int get_hscroll_page(const Editor& editor) { return read_page(editor, ScrollAxis::horizontal); }

namespace {

void set_scroll_pos(Editor& editor, ScrollAxis axis, int pos) {
    const int old = read_pos(editor, axis);
    if (pos == old) return;
    editor.platform.window.write_scroll_pos(axis, pos);
    const int now = read_pos(editor, axis);
    if (now == old) return;
    if (axis == ScrollAxis::vertical) {
        editor.platform.window.scroll_pixels(0, (old - now) * editor.font.cell_height);
    } else {
        editor.platform.window.scroll_pixels((old - now) * editor.font.cell_width, 0);
    }
}

}  // namespace

void set_vscroll_pos(Editor& editor, int pos) { set_scroll_pos(editor, ScrollAxis::vertical, pos); }
void set_hscroll_pos(Editor& editor, int pos) { set_scroll_pos(editor, ScrollAxis::horizontal, pos); }

}  // namespace lumaret
