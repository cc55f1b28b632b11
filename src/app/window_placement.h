// Where the main window opens: its saved rectangle moved, not resized, into
// the work area of its monitor.
#pragma once

#include "platform/types.h"
#include "settings/settings.h"

namespace lumaret {

struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;  // unset_coordinate: the system chooses the size
    int height = 0;
};

// The saved rectangle as left, top, right, bottom; unset values combine
// arithmetically, as the saved fields do.
Rect saved_window_rect(const Settings& settings);
// Moves `saved` into `work_area` keeping its size; a window larger than the
// work area ends up at its left and top edges. Without a saved rectangle the
// window goes to the work area's top-left corner in the system's size.
WindowPlacement place_main_window(const Settings& settings, const Rect& work_area);

}  // namespace lumaret
