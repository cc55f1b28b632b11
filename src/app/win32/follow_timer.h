// The main window's timer for following the open file's end.
#pragma once

#include <windows.h>

#include "app/win32/shell_windows.h"
#include "platform/follow_timer_port.h"

namespace lumaret::win32 {

// Its ticks are taken by the program's own loop; a modal loop hands them to
// the main window, which lets them pass.
inline constexpr UINT_PTR follow_timer = 3;

class Win32FollowTimer final : public FollowTimerPort {
public:
    explicit Win32FollowTimer(const ShellWindows& windows) : windows_(windows) {}
    bool start_follow_timer(unsigned interval_ms) override;
    void stop_follow_timer() override;

private:
    const ShellWindows& windows_;
};

}  // namespace lumaret::win32
