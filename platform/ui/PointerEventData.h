#pragma once
// What a pointer handler learns about the primary pointer. Positions are
// reference-canvas pixels, y down.
#include "platform/Math.h"

class GameObject;

struct PointerEventData {
    Vector2 position;       // now
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // moved since the last frame
    bool dragging = false;  // moved past the drag threshold during this press
    // The topmost raycast target under the pointer now (may be null).
    GameObject* hovered = nullptr;
    // The object that received the press (null before and after it).
    GameObject* pressed = nullptr;
};
