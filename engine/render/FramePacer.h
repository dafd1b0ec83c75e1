#pragma once

namespace engine {
// Keeps a steady frame rate: frames are due at fixed steps; a late frame does
// not make the following ones rush to catch up. Times are seconds of a
// monotonic clock supplied by the caller.
class FramePacer {
public:
    explicit FramePacer(double fps = 60) { SetTargetFps(fps); }
    void SetTargetFps(double fps) { step_ = fps > 0 ? 1.0 / fps : 0; }
    double Step() const { return step_; }
    // A frame starts at now; the next one is due one step later.
    void FrameStarted(double now);
    // Seconds from now until the next frame is due (0 when it is due already).
    double Remaining(double now) const;

private:
    double step_ = 1.0 / 60;
    double next_ = 0;
    bool started_ = false;
};
}  // namespace engine
