/*
 * Answers DPI, metric and frame questions through the per-DPI entry points when they are there and
 * succeed, and otherwise through the system-wide calls.
 */
#include "platform/win32/window_dpi.h"

#include "platform/win32/handles.h"

namespace lumaret::win32 {

int window_dpi(DpiForWindow dpi_for_window, HWND window) {
    if (dpi_for_window != nullptr && window != nullptr) {
        // An answer of 0 is the call's failure, so it falls through to the system's DPI as a
        // missing entry point does.
        if (const UINT dpi = dpi_for_window(window); dpi > 0) return static_cast<int>(dpi);
    }
    return system_dpi();
}

// A per-monitor aware program reads the system DPI from the screen.
int system_dpi() {
    WindowDc screen(nullptr);
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

int system_metric_for_dpi(const DpiFunctions& functions, int index, int dpi) {
    if (functions.system_metrics_for_dpi != nullptr) {
        if (const int value = functions.system_metrics_for_dpi(index, static_cast<UINT>(dpi)); value > 0) return value;
    }
    return GetSystemMetrics(index);
}

void add_window_frame(const DpiFunctions& functions, RECT& rect, DWORD style, DWORD ex_style, int dpi) {
    // The calls work on a copy, so one that fails cannot leave the caller's rectangle half
    // changed.
    RECT framed = rect;
    if (functions.adjust_window_rect_for_dpi != nullptr &&
        functions.adjust_window_rect_for_dpi(&framed, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
        rect = framed;
        return;
    }
    // Starts again from the client rectangle, as the failed call may have altered the copy.
    framed = rect;
    if (AdjustWindowRectEx(&framed, style, FALSE, ex_style)) rect = framed;
}

}  // namespace lumaret::win32
