/*
 * Finds the objects whose box colliders contain a world point, front to back. A walk over the
 * active hierarchy collects the hits with their drawing order and visiting number, and a sort puts
 * the topmost first, which is the one OverlapPoint returns.
 */
#include "platform/ui/Physics2D.h"

#include "engine/World.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/SpriteRenderer.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace Physics2D {

std::vector<GameObject*> OverlapPointAll(Vector2 worldPoint) {
    struct Hit {
        GameObject* obj;
        int order;
        int index;
    };
    std::vector<Hit> hits;
    int index = 0;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        // Returning here also leaves out everything below an inactive or destroyed object.
        if (!o.activeSelf() || o.IsDestroyed()) return;
        ++index;
        for (BoxCollider2D* c : o.GetComponents<BoxCollider2D>()) {
            if (!c->enabled() || !c->OverlapPoint(worldPoint)) continue;
            int order = INT_MIN;
            // An object without a sprite takes the order of its nearest ancestor that has one;
            // with none at all it keeps INT_MIN and sorts last.
            for (const Transform* t = &o.transform(); t && order == INT_MIN; t = t->parent())
                if (auto* sr = t->gameObject().GetComponent<SpriteRenderer>()) order = sr->sortingOrder;
            hits.push_back({&o, order, index});
            // One matching collider is enough, so an object is listed once.
            break;
        }
        for (Transform* ch : o.transform().Children()) walk(ch->gameObject());
    };
    for (GameObject* root : engine::World::Current().Roots()) walk(*root);
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.order != b.order) return a.order > b.order;
        // Within one order the object visited later is in front: orders 5, 7, 5 at visits 1, 2, 3
        // come out as visits 2, 3, 1.
        return a.index > b.index;
    });
    std::vector<GameObject*> out;
    for (auto& h : hits) out.push_back(h.obj);
    return out;
}

GameObject* OverlapPoint(Vector2 worldPoint) {
    auto all = OverlapPointAll(worldPoint);
    return all.empty() ? nullptr : all.front();
}

}  // namespace Physics2D
