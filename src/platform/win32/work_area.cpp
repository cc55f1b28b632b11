/*
 * Finds the work area for a window's rectangle, through the monitor lookup if it is there and
 * answers, otherwise from the system's setting for the primary monitor.
 */
#include "platform/win32/work_area.h"

namespace lumaret::win32 {

Rect monitor_work_area(MonitorFromRect monitor_from_rect, const Rect& window) {
    const RECT rect{window.left, window.top, window.right, window.bottom};
    if (monitor_from_rect != nullptr) {
        if (HMONITOR monitor = monitor_from_rect(&rect, MONITOR_DEFAULTTOPRIMARY)) {
            MONITORINFO info{};
            // GetMonitorInfoW fails unless the size is filled in beforehand.
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(monitor, &info)) {
                return {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom};
            }
        }
    }
    // Zeroed, so a failing call gives an empty rectangle, not stray values.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return {work.left, work.top, work.right, work.bottom};
}

}  // namespace lumaret::win32
