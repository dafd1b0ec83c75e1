/*
 * Takes the world point into the box's local space and compares it with the half sizes around
 * offset; points on the edge count as inside.
 */
#include "platform/ui/BoxCollider2D.h"

#include <cmath>

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    const Vector3 local = transform().InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
    // A negative size acts like its magnitude.
    const float hx = std::fabs(size.x) / 2, hy = std::fabs(size.y) / 2;
    const float dx = local.x - offset.x, dy = local.y - offset.y;
    return dx >= -hx && dx <= hx && dy >= -hy && dy <= hy;
}
