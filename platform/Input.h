#pragma once
// The primary pointer: the mouse, or the first finger on a touch screen, or the
// presses a script injects. Positions are reference-canvas pixels from the
// top-left corner, y down (a pointer over the letterbox bars lies outside
// 0..1080 x 0..1920). The state is sampled once at the start of each frame and
// stays the same during the frame; a press and release that happen within one
// frame are reported in two consecutive frames, so a tap is never lost.
#include "platform/Math.h"

class IInput {
public:
    virtual ~IInput() = default;
    virtual Vector2 PointerPosition() const = 0;
    // Went down in this frame.
    virtual bool PointerDown() const = 0;
    // Is down (true in the frame it went down, false in the frame it went up).
    virtual bool PointerHeld() const = 0;
    // Went up in this frame.
    virtual bool PointerUp() const = 0;
};
