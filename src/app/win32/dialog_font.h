// The font the system gives dialogs, read from an invisible probe dialog;
// every control the program builds by hand uses it.
#pragma once

#include <windows.h>

namespace lumaret::win32 {

// A font of the caller's own (delete it with DeleteObject), or null.
HFONT probe_dialog_font(HINSTANCE instance);

}  // namespace lumaret::win32
