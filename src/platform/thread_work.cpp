/*
 * Callers append to a queue that one thread drains in posting order; mutex_ guards the queue and
 * both flags, and changed_ wakes the worker and waiters alike, hence notify_all.
 */
#include "platform/thread_work.h"

namespace lumaret {

ThreadWork::ThreadWork() : thread_([this] { run(); }) {}

ThreadWork::~ThreadWork() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void ThreadWork::post(std::function<void()> work) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
    }
    changed_.notify_all();
}

void ThreadWork::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ThreadWork::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // stopping_ alone does not end the loop: work still queued at destruction runs first.
        if (queue_.empty()) return;
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Unlocked so that work may itself post.
        lock.unlock();
        work();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace lumaret
