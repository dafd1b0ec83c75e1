/*
 * Works out an object's effective alpha and input flags by climbing from the object itself to the
 * root and combining the enabled groups on the way. Alphas multiply, while a single group with a
 * flag off turns that flag off for everything below it.
 */
#include "platform/ui/CanvasGroup.h"

#include <cstdio>
#include <string>

// A group at 0.5 inside another at 0.5 gives 0.25; with no group the result is 1.
float CanvasGroup::AlphaOf(const GameObject& obj) {
    float a = 1;
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::InteractableOf(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

// The flags are listed only when they are off.
void CanvasGroup::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3g", alpha);
    fields.emplace_back("alpha", buf);
    if (!interactable) fields.emplace_back("interactable", "false");
    if (!blocksRaycasts) fields.emplace_back("blocksRaycasts", "false");
}
