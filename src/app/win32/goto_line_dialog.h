// Go To Line: asks for a 1-based line number and moves the caret to the
// start of that line through the executor.
#pragma once

#include "dialogs/win32/modal_dialog.h"

namespace lumaret {
class Editor;
}

namespace lumaret::win32 {

inline constexpr int goto_label_id = 1042;
inline constexpr int goto_number_id = 1043;

void show_goto_line_dialog(const DialogHost& host, Editor& editor);

}  // namespace lumaret::win32
