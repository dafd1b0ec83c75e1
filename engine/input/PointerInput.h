#pragma once
#include "platform/Input.h"

#include <deque>

namespace engine {
// The primary pointer, fed by the SDL event pump (mouse and first finger,
// already in canvas pixels) and by scripts (the automation runner's taps and
// drags). Events queue up between frames; BeginFrame applies them up to the
// first press or release, so a press and release that arrive together are seen
// as down in one frame and up in the next, each at its own position.
class PointerInput final : public IInput {
public:
    // IInput
    Vector2 PointerPosition() const override { return position_; }
    bool PointerDown() const override { return down_; }
    bool PointerHeld() const override { return held_; }
    bool PointerUp() const override { return up_; }

    // Samples the queued events for the new frame (the engine calls it first thing in a frame).
    void BeginFrame();

    // Event sources, in canvas pixels.
    void Press(Vector2 canvas);
    void Move(Vector2 canvas);
    void Release(Vector2 canvas);
    // The pointer was lost while held (window lost focus): released where it last was.
    void Cancel();

    // Scripted pointer (automation runner).
    void InjectDown(float x, float y) { Press({x, y}); }
    void InjectMove(float x, float y) { Move({x, y}); }
    void InjectUp(float x, float y) { Release({x, y}); }

    // Events not yet applied.
    size_t Pending() const { return queue_.size(); }
    // Forgets the state and every queued event.
    void Reset();

private:
    enum class Kind { Press, Move, Release };
    struct Event {
        Kind kind;
        Vector2 at;
    };
    std::deque<Event> queue_;
    Vector2 position_{};
    bool down_ = false;
    bool held_ = false;
    bool up_ = false;
    bool queuedHeld_ = false;  // held state after every queued event
};
}  // namespace engine
