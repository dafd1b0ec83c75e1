#pragma once
// A scroll view: the content object moves inside the viewport (the scroll
// view's own rect unless viewport is set) when the player drags, and is drawn
// clipped to the viewport. The content never leaves the viewport's edges: a
// drag past the end stops there, and content smaller than the viewport stays
// at its start (top or left). After a release the content glides on and slows
// down (inertia) until it stops or reaches an end.
//
// Lay the content out from its top-left: anchors at the viewport's top
// (anchorMin (0,1), anchorMax (1,1), pivot (0.5,1)) for a vertical list; a
// layout group with resizeToFit on the content gives it its height.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/UiEvent.h"

class ScrollRect : public Component, public IDragHandler {
public:
    Ref<GameObject> content;
    Ref<GameObject> viewport;  // unset: this object
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    UiEvent<Vector2> onValueChanged;  // the normalized position after a move

    // 0..1 per axis: x 0 = left end, y 1 = top end (as editors show it).
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    // The viewport rect in canvas pixels (what the content is clipped to).
    Rect ViewRect() const;
    // Moves the content by delta canvas pixels (y down), clamped to the ends.
    void ScrollBy(Vector2 delta);
    // Pulls the content back inside the ends (after a layout changed its size).
    void Clamp();

    void LateUpdate() override;
    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;

private:
    Transform* Content() const;
    Vector2 velocity_{};  // canvas pixels per second, y down
    Vector2 dragStartContent_{};
    Vector2 lastContentPos_{};
    bool dragging_ = false;
};
