/*
 * Advances the clock before the World runs its frame, so the phases read the new frame's time.
 */
#include "engine/Engine.h"

#include <cmath>

namespace engine {
void Engine::Frame(double dt) {
    clock_.BeginFrame(dt);
    World::FramePhases phases;
    phases.input = onInput;
    phases.drainQueue = [this] {
        if (onServices) onServices();
        queue_.Drain();
    };
    phases.beforeRender = onRender;
    World::Current().RunFrame(phases);
}

void Engine::RunFor(double seconds) {
    // Part of a step costs a whole frame (0.11 s is 6.6 steps, so 7 frames), while 1e-6 absorbs
    // rounding just above a whole number.
    const int frames = static_cast<int>(std::ceil(seconds / kFixedStep - 1e-6));
    RunFrames(frames);
}

void Engine::RunFrames(int n) {
    for (int i = 0; i < n && !StopRequested(); ++i) Frame(kFixedStep);
}
}  // namespace engine
