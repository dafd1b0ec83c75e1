#include "engine/input/PointerInput.h"

namespace engine {
void PointerInput::Press(Vector2 at) {
    if (queuedHeld_) return;  // a second button or finger while held: the primary stays
    queuedHeld_ = true;
    queue_.push_back({Kind::Press, at});
}

void PointerInput::Move(Vector2 at) {
    if (!queue_.empty() && queue_.back().kind == Kind::Move) {
        queue_.back().at = at;
        return;
    }
    queue_.push_back({Kind::Move, at});
}

void PointerInput::Release(Vector2 at) {
    if (!queuedHeld_) return;
    queuedHeld_ = false;
    queue_.push_back({Kind::Release, at});
}

void PointerInput::Cancel() {
    if (!queuedHeld_) return;
    Vector2 at = position_;
    for (const Event& e : queue_) at = e.at;
    Release(at);
}

void PointerInput::BeginFrame() {
    down_ = up_ = false;
    // Moves up to and including the first press or release; what follows it
    // waits for the next frame, so the frame of a press reports where it happened.
    while (!queue_.empty()) {
        Event e = queue_.front();
        queue_.pop_front();
        position_ = e.at;
        if (e.kind == Kind::Move) continue;
        held_ = e.kind == Kind::Press;
        down_ = held_;
        up_ = !held_;
        break;
    }
}

void PointerInput::Reset() {
    queue_.clear();
    position_ = {};
    down_ = held_ = up_ = queuedHeld_ = false;
}
}  // namespace engine
