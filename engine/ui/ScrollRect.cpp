/*
 * Scrolls a content object inside a view by dragging, by inertia and by setting a normalized
 * position. Each way of moving shifts the content's anchoredPosition and then calls Clamp, which
 * keeps the content within its ends. Deltas and velocity are in canvas pixels with y down, while
 * anchored positions have y up, so the vertical sign flips wherever the two meet. A drag measures
 * the velocity that LateUpdate then uses to coast.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <cmath>
#include <cstdio>

Transform* ScrollRect::Content() const {
    GameObject* c = content.Get();
    return c ? &c->transform() : nullptr;
}

Rect ScrollRect::ViewRect() const {
    if (GameObject* v = viewport.Get()) return v->transform().ScreenRect();
    return transform().ScreenRect();
}

namespace {
// How far the content must move (canvas pixels) to sit inside the ends on one axis.
float Correction(float viewMin, float viewLen, float contentMin, float contentLen) {
    // For a view from 0 to 100 and content 300 long, the start may lie from -200 to 0: a start of
    // 20 returns -20, -250 returns 50 and -100 returns 0.
    if (contentLen <= viewLen) return viewMin - contentMin;  // short content stays at its start
    const float lo = viewMin + viewLen - contentLen;         // the far end reached
    if (contentMin > viewMin) return viewMin - contentMin;
    if (contentMin < lo) return lo - contentMin;
    return 0;
}
}  // namespace

void ScrollRect::Clamp() {
    Transform* c = Content();
    if (!c) return;
    const Rect view = ViewRect();
    const Rect r = c->ScreenRect();
    if (horizontal) {
        const float dx = Correction(view.x, view.w, r.x, r.w);
        if (dx != 0) {
            c->anchoredPosition.x += dx;
            // Hitting an end stops coasting on this axis and leaves the other one moving.
            velocity_.x = 0;
        }
    }
    if (vertical) {
        const float dy = Correction(view.y, view.h, r.y, r.h);
        if (dy != 0) {
            c->anchoredPosition.y -= dy;  // anchored positions grow upwards
            velocity_.y = 0;
        }
    }
}

void ScrollRect::ScrollBy(Vector2 delta) {
    Transform* c = Content();
    if (!c) return;
    const Vector2 before = c->anchoredPosition;
    if (horizontal) c->anchoredPosition.x += delta.x;
    if (vertical) c->anchoredPosition.y -= delta.y;
    Clamp();
    // Compared after clamping, so pushing against an end raises no event.
    if (!(c->anchoredPosition == before)) onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Transform* c = Content();
    if (!c) return {0, 1};
    const Rect view = ViewRect();
    const Rect r = c->ScreenRect();
    // Also the answer for content that fits its view: x 0 is the left end and y 1 is the top.
    Vector2 n{0, 1};
    if (r.w > view.w) n.x = Mathf::Clamp01((view.x - r.x) / (r.w - view.w));
    // With a view 100 high and content 300 high whose top is 50 above the view's, this is 1 - 50 /
    // 200 = 0.75.
    if (r.h > view.h) n.y = 1 - Mathf::Clamp01((view.y - r.y) / (r.h - view.h));
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    Transform* c = Content();
    if (!c) return;
    const Rect view = ViewRect();
    const Rect r = c->ScreenRect();
    Vector2 delta{};
    // The inverse of normalizedPosition, turned into a distance from where the content is now. An
    // axis whose content fits is left alone.
    if (r.w > view.w) delta.x = (view.x - (r.w - view.w) * Mathf::Clamp01(p.x)) - r.x;
    if (r.h > view.h) delta.y = (view.y - (r.h - view.h) * (1 - Mathf::Clamp01(p.y))) - r.y;
    // Otherwise leftover velocity would carry the content away from the position just set.
    StopMovement();
    ScrollBy(delta);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }

// A press on coasting content stops it at once, before any drag begins.
void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { StopMovement(); }

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    Transform* c = Content();
    if (!c) return;
    dragging_ = true;
    velocity_ = {};
    dragStartContent_ = c->anchoredPosition;
    lastContentPos_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    Transform* c = Content();
    if (!c || !dragging_) return;
    // The content follows the finger from where the press began.
    const Vector2 moved = e.position - e.pressPosition;
    Vector2 target = c->anchoredPosition;
    // Computed from the start of the drag, not the last event, so movement lost to clamping does
    // not add up.
    if (horizontal) target.x = dragStartContent_.x + moved.x;
    if (vertical) target.y = dragStartContent_.y - moved.y;
    const Vector2 before = c->anchoredPosition;
    c->anchoredPosition = target;
    Clamp();
    const double dt = Platform::Services().clock ? Platform::Clock().DeltaTime() : 0;
    if (dt > 0) {
        // Measured after clamping, so a finger pulling past an end builds up no speed.
        const Vector2 step = c->anchoredPosition - lastContentPos_;
        // Canvas velocity is y down; smooth it a little so one uneven frame does not fling.
        const Vector2 v{step.x / static_cast<float>(dt), -step.y / static_cast<float>(dt)};
        // From rest, a steady 400 pixels a second reads as 200, 300, then 350.
        velocity_ = velocity_ * 0.5f + v * 0.5f;
    }
    lastContentPos_ = c->anchoredPosition;
    if (!(c->anchoredPosition == before)) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::LateUpdate() {
    if (dragging_ || !Content()) return;
    if (velocity_.x == 0 && velocity_.y == 0) return;
    const double dt = Platform::Services().clock ? Platform::Clock().DeltaTime() : 0;
    if (dt <= 0) return;
    ScrollBy(velocity_ * static_cast<float>(dt));
    // Raising the rate to the elapsed time makes the slowdown independent of frame rate: two steps
    // of half a second slow it as much as one of a second.
    velocity_ = velocity_ * static_cast<float>(std::pow(decelerationRate, dt));
    // Decay alone would never reach 0, so speeds below one pixel a second end the movement.
    if (velocity_.Magnitude() < 1) velocity_ = {};
}

void ScrollRect::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    const Vector2 n = normalizedPosition();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3g,%.3g", n.x, n.y);
    fields.emplace_back("normalizedPosition", buf);
}
