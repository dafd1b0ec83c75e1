/*
 * Supplies the measuring and placing steps of layout groups and runs the layout pass for the whole
 * scene. LayoutAll has the active groups arrange themselves from the deepest up, then pulls scroll
 * views back into range. The helpers work in distances from the group's top left corner, with y
 * growing downwards.
 */
#include "platform/ui/LayoutGroup.h"

#include "engine/World.h"
#include "platform/ui/ScrollRect.h"

#include <algorithm>

std::vector<Transform*> LayoutGroup::LayoutChildren() const {
    std::vector<Transform*> out;
    for (Transform* c : transform().Children())
        if (c->gameObject().activeSelf() && !c->gameObject().IsDestroyed() && c->isRect) out.push_back(c);
    return out;
}

void LayoutGroup::Put(Transform& child, float x, float y, float w, float h) {
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = {w, h};
    // Anchored y grows upwards, hence the minus, and the pivot is the point being placed. With x
    // 10, y 20, size 100x40 and pivot (0.5, 0.5) this gives (60, -40).
    child.anchoredPosition = {x + w * child.pivot.x, -(y + h * (1 - child.pivot.y))};
    child.localPosition.x = 0;
    child.localPosition.y = 0;
}

Vector2 LayoutGroup::SizeOf(const Transform& child) {
    const Rect r = child.ScreenRect();
    // Divides the child's own scale out of its screen size; a scale of 0 counts as 1 to avoid
    // dividing by zero.
    const float sx = child.localScale.x != 0 ? child.localScale.x : 1;
    const float sy = child.localScale.y != 0 ? child.localScale.y : 1;
    return {r.w / sx, r.h / sy};
}

Vector2 LayoutGroup::AlignOffset(float w, float h) const {
    const Rect r = transform().ScreenRect();
    const float availW = r.w - padding.left - padding.right;
    const float availH = r.h - padding.top - padding.bottom;
    const int a = static_cast<int>(childAlignment);
    // Alignments count row by row, three to a row: 5 is column 2, row 1, so right and middle.
    const int col = a % 3, row = a / 3;
    return {col == 0 ? 0 : (col == 1 ? (availW - w) / 2 : availW - w),
            row == 0 ? 0 : (row == 1 ? (availH - h) / 2 : availH - h)};
}

void LayoutGroup::ResizeTo(float w, float h, bool width, bool height) {
    Transform& t = transform();
    const Rect r = t.ScreenRect();
    const float sx = t.localScale.x != 0 ? t.localScale.x : 1;
    const float sy = t.localScale.y != 0 ? t.localScale.y : 1;
    // Shifts sizeDelta by the difference, so it works whatever the anchors add: 200 wide to 260
    // adds 60.
    if (width) t.sizeDelta.x += w - r.w / sx;
    if (height) t.sizeDelta.y += h - r.h / sy;
}

void LayoutGroup::LayoutNow() { Arrange(); }

void LayoutGroup::LayoutAll() {
    // Inner groups first, so a group that fits its contents is measured before
    // its parent places it.
    std::vector<std::pair<int, LayoutGroup*>> groups;
    for (LayoutGroup* g : GameObject::FindObjectsOfType<LayoutGroup>()) {
        if (!g->isActiveAndEnabled()) continue;
        int depth = 0;
        for (Transform* p = g->transform().parent(); p; p = p->parent()) ++depth;
        groups.emplace_back(depth, g);
    }
    std::stable_sort(groups.begin(), groups.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (auto& [d, g] : groups) g->LayoutNow();
    // Comes after the groups, because they may have resized or moved scrolled content.
    for (ScrollRect* s : GameObject::FindObjectsOfType<ScrollRect>())
        if (s->isActiveAndEnabled()) s->Clamp();
}
