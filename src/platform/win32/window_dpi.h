// The DPI a window is shown at, which its fixed pixel figures are scaled to.
#pragma once

#include <windows.h>

namespace lumaret::win32 {

// GetDpiForWindow, looked up at start-up; null on systems without it.
using DpiForWindow = UINT(WINAPI*)(HWND);

// The window's DPI from `dpi_for_window`, or, without it, the screen's
// logical pixels per inch; 96 when neither answers.
int window_dpi(DpiForWindow dpi_for_window, HWND window);

}  // namespace lumaret::win32
