#pragma once
// A rectangle in the world that the pointer can hit (the farm's plots): size
// and offset in the object's local units, turned and scaled with the object.
#include "platform/Component.h"

class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset{0, 0};

    // Whether the world point lies inside.
    bool OverlapPoint(Vector2 worldPoint) const;
};
