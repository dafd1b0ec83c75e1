#pragma once
#include "platform/DateTime.h"

// The one source of time for the game. The engine advances it once per frame;
// headless runs use fixed 1/60 s frames and a wall clock that scripts move.
class IClock {
public:
    virtual ~IClock() = default;
    // Game seconds the current frame covers (scaled by nothing; the game has no time scale).
    virtual double DeltaTime() const = 0;
    // Monotonic seconds since the process started; unaffected by wall-clock changes.
    virtual double RealtimeSinceStartup() const = 0;
    // The local wall clock. Every stored time is taken from here.
    virtual DateTime Now() const = 0;
    // Number of frames started so far.
    virtual long long FrameCount() const = 0;
};
