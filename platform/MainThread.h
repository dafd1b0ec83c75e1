#pragma once
#include <functional>

// Asynchronous answers (asset loads, backend, ads) are posted here and run on
// the main thread at the start of a later frame: never inside the call that
// posted them, never on another thread. Post may be called from any thread.
class IMainThreadQueue {
public:
    virtual ~IMainThreadQueue() = default;
    virtual void Post(std::function<void()> action) = 0;
};
