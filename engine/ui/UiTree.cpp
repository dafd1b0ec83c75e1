#include "engine/ui/UiTree.h"

#include "engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SpriteRenderer.h"

#include <algorithm>

namespace engine {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

namespace {
struct State {
    int layer = -1;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

struct Builder {
    UiTree& tree;
    int counter = 0;

    void Visit(GameObject& o, State st) {
        if (!o.activeSelf() || o.IsDestroyed()) return;
        const int index = counter++;
        if (o.transform().isRect) {
            Canvas* own = nullptr;
            for (Canvas* c : o.GetComponents<Canvas>())
                if (c->enabled() && c->StartsGroup()) own = c;
            if (own || st.layer < 0) {
                UiLayer layer;
                layer.canvas = own;
                layer.sortingOrder = own ? own->sortingOrder : 0;
                layer.cameraMode = own && own->renderMode == Canvas::RenderMode::Camera;
                layer.index = index;
                tree.layers.push_back(std::move(layer));
                st.layer = static_cast<int>(tree.layers.size()) - 1;
            }
        }
        for (CanvasGroup* g : o.GetComponents<CanvasGroup>())
            if (g->enabled()) {
                st.alpha *= g->alpha;
                st.blocks = st.blocks && g->blocksRaycasts;
            }
        for (auto& comp : o.Components()) {
            if (!comp->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(comp.get())) {
                if (st.layer >= 0 && o.transform().isRect)
                    tree.layers[st.layer].items.push_back({g, nullptr, st.alpha, st.blocks, st.clipped, st.clip});
            } else if (auto* p = dynamic_cast<ParticleSystem*>(comp.get())) {
                if (p->IsUi() && st.layer >= 0)
                    tree.layers[st.layer].items.push_back({nullptr, p, st.alpha, false, st.clipped, st.clip});
                else if (!p->IsUi())
                    tree.world.push_back({nullptr, p, p->sortingOrder, index});
            } else if (auto* s = dynamic_cast<SpriteRenderer*>(comp.get())) {
                tree.world.push_back({s, nullptr, s->sortingOrder, index});
            }
        }
        // Masks clip what lies below them, not themselves.
        if (o.transform().isRect) {
            bool masks = false;
            Rect r;
            if (auto* s = o.GetComponent<ScrollRect>(); s && s->enabled()) {
                masks = true;
                r = s->ViewRect();
            } else if (auto* m = o.GetComponent<RectMask2D>(); m && m->enabled()) {
                masks = true;
                r = o.transform().ScreenRect();
            }
            if (masks) {
                st.clip = st.clipped ? Intersect(st.clip, r) : r;
                st.clipped = true;
            }
        }
        for (Transform* c : o.transform().Children()) Visit(c->gameObject(), st);
    }
};
}  // namespace

UiTree UiTree::Build() {
    UiTree tree;
    Builder b{tree};
    for (GameObject* root : World::Current().Roots()) b.Visit(*root, State{});
    return tree;
}

std::vector<DrawStep> UiTree::Sequence() const {
    struct Key {
        int order;
        int index;
        DrawStep step;
    };
    std::vector<Key> under, over;
    for (auto& w : world) under.push_back({w.sortingOrder, w.index, {&w, nullptr}});
    for (auto& l : layers) (l.cameraMode ? under : over).push_back({l.sortingOrder, l.index, {nullptr, &l}});
    auto less = [](const Key& a, const Key& b) { return a.order != b.order ? a.order < b.order : a.index < b.index; };
    std::stable_sort(under.begin(), under.end(), less);
    std::stable_sort(over.begin(), over.end(), less);
    std::vector<DrawStep> out;
    for (auto& k : under) out.push_back(k.step);
    for (auto& k : over) out.push_back(k.step);
    return out;
}

std::vector<Graphic*> UiTree::Raycast(Vector2 p) const {
    std::vector<Graphic*> hits;
    const auto seq = Sequence();
    for (auto it = seq.rbegin(); it != seq.rend(); ++it) {
        if (!it->layer) continue;
        const auto& items = it->layer->items;
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            Graphic* g = item->graphic;
            if (!g || !g->raycastTarget || !item->blocksRaycasts) continue;
            if (item->clipped && !item->clip.Contains(p)) continue;
            if (g->HitRect().Contains(p)) hits.push_back(g);
        }
    }
    return hits;
}

}  // namespace engine
