#include "platform/ui/AmbientClock.h"

#include "engine/World.h"

#include <algorithm>
#include <cmath>

double AmbientClock::Advance(const GameObject& shown, double seconds) {
    engine::World& world = engine::World::Current();
    if (world.AmbientRest() && period_ > 0) {
        // The round ends at its first pose and stays there.
        if (restEnd_ < 0) restEnd_ = std::ceil(time_ / period_ - 1e-9) * period_;
        time_ = std::min(restEnd_, time_ + seconds);
    } else {
        restEnd_ = -1;
        time_ += seconds;
    }
    if (!world.PacedAnimation() || framesPerSecond_ <= 0) return time_;
    world.NotePacedPose(&shown);
    if (restEnd_ >= 0 && time_ >= restEnd_) {
        shownTime_ = time_;  // held, waking nothing; resumes from here
        return shownTime_;
    }
    const double step = 1.0 / framesPerSecond_;
    const double at = std::floor(world.GameTime() / step + 1e-6);  // a hair early counts as on the step
    if (at != shownStep_) {
        // The running time at that step, kept until the next one, never behind the pose shown.
        const double then = time_ - (world.GameTime() - at * step);
        shownTime_ = shownStep_ < 0 ? then : std::max(then, shownTime_);
        shownStep_ = at;
    }
    world.RequestFrameIn((at + 1) * step - world.GameTime());
    return shownTime_;
}
