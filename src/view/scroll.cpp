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

}  // namespace lumaret
