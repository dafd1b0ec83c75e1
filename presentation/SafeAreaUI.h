#pragma once
// Fits its own layout rectangle to the screen's safe area, every frame, so
// the children laid out to fill it stay clear of a notch or a home bar and
// follow rotation within one frame. Only the anchors change; the rectangle's
// offsets stay as the layout set them.
#include "platform/Component.h"
#include "platform/Math.h"

class SafeAreaUI : public Component {
public:
    Transform* rectTransform = nullptr;  // taken on creation

    void Awake() override;
    void Update() override;

    void ApplySafeArea();
    // The platform's safe area in pixels (x, y, width, height, origin
    // bottom-left); the whole canvas when the platform reports no screen.
    Rect GetSafeArea() const;
    Vector2 ScreenSize() const;

    // The anchors that make a rectangle cover area on a screen of size.
    struct Anchors {
        Vector2 min, max;
    };
    static Anchors AnchorsFor(Rect area, Vector2 size);
};
