#pragma once
#include "platform/Clock.h"

namespace engine {
// The engine's clock. Real runs feed it measured frame times and the system
// wall clock; headless runs feed fixed frames and a wall clock that starts at
// the real now (plus --clock-offset) and moves only with game time and the
// script's `clock` command.
class GameClock final : public IClock {
public:
    // wallStart: the local wall-clock moment at real time 0.
    explicit GameClock(DateTime wallStart) : wallStart_(wallStart) {}

    double DeltaTime() const override { return delta_; }
    double RealtimeSinceStartup() const override { return realtime_; }
    DateTime Now() const override { return wallStart_.AddSeconds(realtime_ + wallShift_); }
    long long FrameCount() const override { return frames_; }

    // Starts a frame that covers dt seconds.
    void BeginFrame(double dt) {
        delta_ = dt;
        realtime_ += dt;
        ++frames_;
    }
    // Moves the wall clock only (time away, or a clock set back).
    void ShiftWallClock(double seconds) { wallShift_ += seconds; }
    void SetWallStart(DateTime t) { wallStart_ = t; }

    // The system's local wall clock now.
    static DateTime SystemLocalNow();

private:
    DateTime wallStart_;
    double delta_ = 0;
    double realtime_ = 0;
    double wallShift_ = 0;
    long long frames_ = 0;
};
}  // namespace engine
