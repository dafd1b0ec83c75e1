#pragma once
// Point queries against the active, enabled 2D colliders of the world.
#include "platform/Math.h"

#include <vector>

class GameObject;

namespace Physics2D {
// The object of the topmost collider containing the point: the one whose
// object (or nearest ancestor) has a SpriteRenderer with the highest
// sortingOrder, later in hierarchy order on ties; nullptr when none.
GameObject* OverlapPoint(Vector2 worldPoint);
// Every object with a collider containing the point, topmost first.
std::vector<GameObject*> OverlapPointAll(Vector2 worldPoint);
}  // namespace Physics2D
