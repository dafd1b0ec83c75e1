/*
 * Passes actions from posting threads to the thread that calls Drain, through a deque guarded by
 * mutex_.
 */
#include "engine/MainThreadQueue.h"

namespace engine {
void MainThreadQueue::Post(std::function<void()> action) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(action));
    }
    if (wake_) wake_();
}

size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets the actions run unlocked; one that calls Post would
        // otherwise deadlock.
        batch.swap(queue_);
    }
    for (auto& a : batch) {
        if (a) a();
    }
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}
}  // namespace engine
