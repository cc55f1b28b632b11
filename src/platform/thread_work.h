// Background work on one thread of its own, which lives as long as the
// object: its destructor waits for the work posted before it. Standard C++
// alone, so the program and the benchmarks share it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/background_work.h"

namespace lumaret {

class ThreadWork : public BackgroundWork {
public:
    ThreadWork();
    ~ThreadWork() override;
    ThreadWork(const ThreadWork&) = delete;
    ThreadWork& operator=(const ThreadWork&) = delete;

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

}  // namespace lumaret
