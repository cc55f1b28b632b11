// The timer that has the program look at the end of the open file while it
// follows that file's growth.
#pragma once

namespace lumaret {

class FollowTimerPort {
public:
    virtual ~FollowTimerPort() = default;
    // Ticks every `interval_ms` from now on, in the program's own message
    // loop only; false when the system has no timer to give.
    virtual bool start_follow_timer(unsigned interval_ms) = 0;
    virtual void stop_follow_timer() = 0;
};

}  // namespace lumaret
