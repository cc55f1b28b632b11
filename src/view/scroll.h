// Scroll positions and pages. The edit window's scroll bars are their only
// store: a hidden bar reads as position 0 and page 1.
#pragma once

namespace lumaret {

class Editor;

int get_vscroll_pos(const Editor& editor);
int get_hscroll_pos(const Editor& editor);
int get_vscroll_page(const Editor& editor);
int get_hscroll_page(const Editor& editor);

}  // namespace lumaret
