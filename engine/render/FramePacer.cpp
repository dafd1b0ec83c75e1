#include "engine/render/FramePacer.h"

namespace engine {
void FramePacer::FrameStarted(double now) {
    if (!started_ || now - next_ > step_) {
        next_ = now + step_;  // first frame, or more than a frame late: start the schedule again
        started_ = true;
    } else {
        next_ += step_;
    }
}

double FramePacer::Remaining(double now) const {
    if (!started_) return 0;
    double r = next_ - now;
    return r > 0 ? r : 0;
}
}  // namespace engine
