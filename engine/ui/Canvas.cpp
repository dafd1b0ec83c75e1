/*
 * Decides which canvas an object is grouped with: GroupOf() climbs from the object to the nearest
 * enabled canvas for which StartsGroup() holds, so a nested canvas that doesn't override sorting
 * is passed by.
 */
#include "platform/ui/Canvas.h"

#include <string>

// The canvas's own enabled state isn't looked at here; GroupOf() checks it first.
bool Canvas::StartsGroup() const {
    const Transform* p = transform().parent();
    if (!p) return true;
    // Only a canvas inside another canvas can share its group.
    for (; p; p = p->parent())
        for (Canvas* c : p->gameObject().GetComponents<Canvas>())
            if (c->enabled()) return overrideSorting;
    return true;
}

Canvas* Canvas::GroupOf(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject().GetComponents<Canvas>())
            if (c->enabled() && c->StartsGroup()) return c;
    return nullptr;
}

void Canvas::Awake() {
    Transform& t = transform();
    if (!t.isRect) t.isRect = true;
    // A nested canvas keeps the rect it was given.
    if (!t.parent()) t.Stretch();
}

void Canvas::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    fields.emplace_back("sortingOrder", std::to_string(sortingOrder));
    if (renderMode == RenderMode::Camera) fields.emplace_back("renderMode", "camera");
}
