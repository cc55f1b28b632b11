// The font the system gives dialogs, read from an invisible probe dialog;
// every control the program builds by hand uses it, scaled to its window's
// DPI.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/win32/window_dpi.h"

namespace lumaret::win32 {

// The font's description, for the system's DPI; nothing when the probe failed.
std::optional<LOGFONTW> probe_dialog_font(HINSTANCE instance, const DpiFunctions& dpi);

}  // namespace lumaret::win32
