// Background work on one thread of its own, which lives as long as the
// object: its destructor waits for the work posted before it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/background_work.h"

namespace lumaret::win32 {

class Win32BackgroundWork : public BackgroundWork {
public:
    Win32BackgroundWork();
    ~Win32BackgroundWork() override;
    Win32BackgroundWork(const Win32BackgroundWork&) = delete;
    Win32BackgroundWork& operator=(const Win32BackgroundWork&) = delete;

    void post(std::function<void()> work) override;
    void wait() override;

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace lumaret::win32
