#pragma once
// A sprite in the world: its pivot sits at the object's world position, it is
// sprite.rect / sprite.pixelsPerUnit world units large times the object's
// scale, and it turns with the object's z rotation. Higher sortingOrder draws
// on top; equal orders draw in hierarchy order (later objects on top).
#include "platform/Component.h"
#include "platform/Sprite.h"

class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;

    // The drawn box on the canvas (unrotated), canvas pixels y down; empty without a sprite.
    Rect ScreenRect() const;

    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;
};
