#include "platform/win32/window_dpi.h"

#include "common/dpi_scale.h"
#include "platform/win32/handles.h"

namespace lumaret::win32 {

int window_dpi(DpiForWindow dpi_for_window, HWND window) {
    if (dpi_for_window != nullptr && window != nullptr) {
        if (const UINT dpi = dpi_for_window(window); dpi > 0) return static_cast<int>(dpi);
    }
    WindowDc screen(nullptr);
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : standard_dpi;
}

}  // namespace lumaret::win32
