// The DPI a window is shown at, which its fixed pixel figures, system metrics
// and frames are measured for.
#pragma once

#include <windows.h>

namespace lumaret::win32 {

// The system's per-monitor DPI entry points, looked up at start-up; each is
// null on systems without it.
using DpiForWindow = UINT(WINAPI*)(HWND);
using SystemMetricsForDpi = int(WINAPI*)(int, UINT);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using SetThreadDpiAwarenessContextFunction = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

struct DpiFunctions {
    DpiForWindow dpi_for_window = nullptr;
    SystemMetricsForDpi system_metrics_for_dpi = nullptr;
    AdjustWindowRectExForDpiFunction adjust_window_rect_for_dpi = nullptr;
    SetThreadDpiAwarenessContextFunction set_thread_dpi_awareness_context = nullptr;
};

// The window's DPI from `dpi_for_window`, or, without it, the system's.
int window_dpi(DpiForWindow dpi_for_window, HWND window);
inline int window_dpi(const DpiFunctions& functions, HWND window) {
    return window_dpi(functions.dpi_for_window, window);
}
// The DPI the user signed in with, which the system's plain metrics and
// fonts are made for; 96 when the screen does not answer.
int system_dpi();

// A system metric for a window at `dpi`. Without the per-DPI entry point, or
// when it answers 0 (its failure), the system's own, which is right for the
// DPI the user signed in with.
int system_metric_for_dpi(const DpiFunctions& functions, int index, int dpi);

// Widens a client rectangle by the frame a window of these styles, without a
// menu bar, has at `dpi`; the system's frame as above without the per-DPI
// entry point. The rectangle stays as it was when the system cannot tell.
void add_window_frame(const DpiFunctions& functions, RECT& rect, DWORD style, DWORD ex_style, int dpi);

}  // namespace lumaret::win32
