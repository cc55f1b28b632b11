// Work the window hands off so that it is not held while the work waits on
// the disk: run in the order posted, one piece at a time, on another thread.
#pragma once

#include <functional>

namespace lumaret {

class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;
    virtual void post(std::function<void()> work) = 0;
    // Returns once everything posted before it is done.
    virtual void wait() = 0;
};

}  // namespace lumaret
