#include "app/win32/follow_timer.h"

namespace lumaret::win32 {

// SetTimer answers 0 when the system has no timer left, and replaces a timer
// of the same window and id rather than adding one.
bool Win32FollowTimer::start_follow_timer(unsigned interval_ms) {
    if (windows_.main_window == nullptr) return false;
    return SetTimer(windows_.main_window, follow_timer, interval_ms, nullptr) != 0;
}

// KillTimer fails only for a timer that is not running, which is what is
// wanted.
void Win32FollowTimer::stop_follow_timer() {
    if (windows_.main_window != nullptr) KillTimer(windows_.main_window, follow_timer);
}

}  // namespace lumaret::win32
