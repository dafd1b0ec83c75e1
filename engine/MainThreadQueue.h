#pragma once
#include "platform/MainThread.h"

#include <deque>
#include <mutex>

namespace engine {
// The engine drains this once per frame, before the updates. Actions posted
// while draining wait for the next frame, so an answer is never delivered
// inside the request that caused it.
class MainThreadQueue final : public IMainThreadQueue {
public:
    void Post(std::function<void()> action) override;
    // Runs the actions that were queued before the call; returns how many ran.
    size_t Drain();
    size_t Pending() const;
    void Clear();
    // Called (on the posting thread) after each Post, so a sleeping frame loop
    // can wake for the answer. Set it before any worker posts.
    void SetWakeHook(std::function<void()> hook) { wake_ = std::move(hook); }

private:
    std::function<void()> wake_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};
}  // namespace engine
