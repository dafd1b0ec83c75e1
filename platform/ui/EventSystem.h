#pragma once
// Routes the primary pointer to the UI once a frame, first thing after the
// pointer is sampled. The topmost raycast target under the pointer takes a
// press: canvases by sortingOrder (highest first), inside a canvas later
// siblings and children before earlier ones; only active objects with enabled
// graphics, and only where every canvas group above blocks raycasts. The press
// goes up from that target to the first object with a pointer handler (a
// button, a slider, a scroll view); a drag goes to the first drag handler
// above the pressed target. Whatever lies beneath the topmost target gets
// nothing, so an open popup's background or the transition cover blocks the
// screen behind it.
#include "platform/Math.h"

#include <vector>

class GameObject;
class Graphic;

namespace EventSystem {
// The raycast targets under a canvas point, topmost first.
std::vector<Graphic*> RaycastAll(Vector2 canvasPoint);
// The topmost raycast target's object under a canvas point; nullptr when none.
GameObject* RaycastTop(Vector2 canvasPoint);
// Whether the pointer is over a raycast target now, or the current press began
// on one (world gestures such as the farm's taps and flicks ignore such touches).
bool IsPointerOverUI();
// The object that took the current press (nullptr when none).
GameObject* PressedObject();
}  // namespace EventSystem
