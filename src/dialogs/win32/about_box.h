// The About box: the logo, the program's name, version and notice.
#pragma once

#include "dialogs/win32/modal_dialog.h"

namespace lumaret::win32 {

inline constexpr int about_width = 320;
inline constexpr int about_height = 292;
// Above this line the box is white, below it the 3D face colour.
inline constexpr int about_white_bottom = 245;
inline constexpr int logo_width = 320;
inline constexpr int logo_height = 88;

void show_about_box(const DialogHost& host);

}  // namespace lumaret::win32
