// Where a window may go on the desktop: the work area of its monitor.
#pragma once

#include <windows.h>

#include "platform/types.h"

namespace lumaret::win32 {

// MonitorFromRect, looked up at run time; null where the system lacks it.
using MonitorFromRect = HMONITOR(WINAPI*)(LPCRECT, DWORD);

// The work area of the monitor that holds most of `window`, or the primary
// monitor's when there is no monitor lookup or it fails.
Rect monitor_work_area(MonitorFromRect monitor_from_rect, const Rect& window);

}  // namespace lumaret::win32
