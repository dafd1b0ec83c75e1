#pragma once
// Drives frames: advances the clock, delivers main-thread answers, runs the
// world's frame, and renders when asked. The window loop and the headless
// runner both go through Frame().
#include "engine/GameClock.h"
#include "engine/MainThreadQueue.h"
#include "engine/World.h"

#include <functional>

namespace engine {

class Engine {
public:
    Engine(GameClock& clock, MainThreadQueue& queue) : clock_(clock), queue_(queue) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static constexpr double kFixedStep = 1.0 / 60.0;

    // Runs one frame of dt game seconds.
    void Frame(double dt = kFixedStep);
    // Runs frames covering seconds of game time (fixed steps), fewer when a
    // stop is asked for: that ends them between two frames.
    void RunFor(double seconds);
    void RunFrames(int n);

    // Whether the run should end now (a quit signal came); empty: never. The
    // frame loops and the script runner ask between frames.
    std::function<bool()> stopRequested;
    bool StopRequested() const { return stopRequested && stopRequested(); }

    // Samples the pointer at the start of each frame (set by the input layer).
    std::function<void()> onInput;
    // Lets the outside services' stand-ins hand over their due answers, once
    // a frame just before the main-thread queue is drained (so an answer that
    // falls due in a frame is delivered in it).
    std::function<void()> onServices;
    // Draws the frame (set by the renderer; headless runs leave it empty and
    // draw only when a screenshot asks).
    std::function<void()> onRender;

    GameClock& Clock() { return clock_; }
    MainThreadQueue& Queue() { return queue_; }

private:
    GameClock& clock_;
    MainThreadQueue& queue_;
};

}  // namespace engine
