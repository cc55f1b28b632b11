/*
 * One worker thread takes functions from a queue, first in, first out, while post, wait and the
 * destructor reach it through mutex_ and one condition variable.
 */
#include "platform/win32/win32_background_work.h"

namespace lumaret::win32 {

Win32BackgroundWork::Win32BackgroundWork() : thread_([this] { run(); }) {}

Win32BackgroundWork::~Win32BackgroundWork() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void Win32BackgroundWork::post(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    changed_.notify_all();
}

void Win32BackgroundWork::wait() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since run removes the item before calling it; busy_ covers
    // that gap.
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void Win32BackgroundWork::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Empty here only when stopping_ is set.
        if (queue_.empty()) return;
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        work();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace lumaret::win32
