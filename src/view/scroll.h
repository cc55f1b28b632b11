// Scroll positions and pages. The edit window's scroll bars are their only
// store: a hidden bar reads as position 0 and page 1.
#pragma once

namespace lumaret {

class Editor;

int get_vscroll_pos(const Editor& editor);
int get_hscroll_pos(const Editor& editor);
int get_vscroll_page(const Editor& editor);
int get_hscroll_page(const Editor& editor);

// Scroll to a first visible line or column. The bar clamps the position; the
// pixels move by whole cells and only the uncovered strip is repainted.
void set_vscroll_pos(Editor& editor, int pos);
void set_hscroll_pos(Editor& editor, int pos);

}  // namespace lumaret
