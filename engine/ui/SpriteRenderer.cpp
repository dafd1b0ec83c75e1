/*
 * Works out where a world sprite lands on the canvas, from its size, scale and pivot and the main
 * camera.
 */
#include "platform/ui/SpriteRenderer.h"

#include "platform/ui/Camera.h"

#include <cmath>

Rect SpriteRenderer::ScreenRect() const {
    // An empty rect tells callers that there is nothing to draw.
    if (!sprite || sprite.pixelsPerUnit <= 0) return {};
    const Camera& cam = Camera::Main();
    const float ppu = cam.PixelsPerUnit();
    const Vector3 scale = transform().lossyScale();
    const Vector2 size = sprite.WorldSize();
    const float w = std::fabs(size.x * scale.x) * ppu;
    const float h = std::fabs(size.y * scale.y) * ppu;
    const Vector3 at = cam.WorldToScreenPoint(transform().position());
    // A negative scale mirrors the sprite around its pivot.
    const float px = (scale.x < 0) != flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
    const float py = (scale.y < 0) != flipY ? 1 - sprite.pivot.y : sprite.pivot.y;
    // Pivot y counts from the bottom but canvas y from the top: with height 100 and pivot 0.2 the
    // top edge lies 80 above the position.
    return Rect{at.x - w * px, at.y - h * (1 - py), w, h};
}

void SpriteRenderer::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    if (sprite) fields.emplace_back("sprite", sprite.name);
    fields.emplace_back("sortingOrder", std::to_string(sortingOrder));
}
