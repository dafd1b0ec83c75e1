/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * positions become a fraction of the slider's rect, then a value through SetValue, which redraws
 * and notifies only on a real change.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <cstdio>

float Slider::Clean(float v) const {
    // Accepts a range given in reverse; values that are not finite fall to the lower bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    const float nv = Clean(v);
    // Compares the cleaned value, so dragging beyond an end or within one whole step raises no
    // further events.
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t)); }

void Slider::Start() {
    value_ = Clean(value_);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Repeated so that changes made directly to the range or direction also show.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // Position along the axis, from the left or bottom. For RightToLeft at 0.25 this is 0.75, and
    // the fill spans 0.75 to 1.
    const float at = reverse ? 1 - t : t;
    if (GameObject* f = fillRect.Get()) {
        Transform& ft = f->transform();
        Vector2 mn{0, 0}, mx{1, 1};
        if (vertical) {
            if (reverse)
                mn.y = at;
            else
                mx.y = at;
        } else {
            if (reverse)
                mn.x = at;
            else
                mx.x = at;
        }
        ft.anchorMin = mn;
        ft.anchorMax = mx;
        ft.anchoredPosition = {};
        // With no size or offset of its own the fill covers exactly the area between its anchors.
        // The handle below keeps its sizeDelta.
        ft.sizeDelta = {};
    }
    if (GameObject* h = handleRect.Get()) {
        Transform& ht = h->transform();
        if (vertical) {
            ht.anchorMin = {0, at};
            ht.anchorMax = {1, at};
        } else {
            ht.anchorMin = {at, 0};
            ht.anchorMax = {at, 1};
        }
        ht.anchoredPosition = {};
    }
}

void Slider::SetFromPointer(Vector2 p) {
    const Rect r = transform().ScreenRect();
    float t = 0;
    switch (direction) {
        case Direction::LeftToRight:
            t = r.w > 0 ? (p.x - r.x) / r.w : 0;
            break;
        case Direction::RightToLeft:
            t = r.w > 0 ? 1 - (p.x - r.x) / r.w : 0;
            break;
        case Direction::BottomToTop:
            // Canvas y grows downwards, so this direction is inverted: in a rect at y 100 and 200
            // high, a pointer at 150 gives 0.75.
            t = r.h > 0 ? 1 - (p.y - r.y) / r.h : 0;
            break;
        case Direction::TopToBottom:
            t = r.h > 0 ? (p.y - r.y) / r.h : 0;
            break;
    }
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnBeginDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    Selectable::Describe(fields);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value_);
    fields.emplace_back("value", buf);
}
