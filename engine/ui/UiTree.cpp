/*
 * Walks the live objects depth first and files each drawable in a layer or in the world list, with
 * the alpha, blocking and clip it inherits from the objects above. Sequence sorts layers and world
 * items into one draw order, and Raycast reads that order from the top down. The steps point into
 * the tree's own vectors and the items hold raw object pointers, so a sequence is valid just while
 * its tree is alive and unchanged, and a tree just while its objects live.
 */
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
#include <typeinfo>
#include <unordered_map>

namespace engine {

// Rectangles that merely touch count as not meeting: {0, 0, 10, 10} and {10, 0, 5, 5} give x0 = x1
// = 10, so the result has zero size.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return Rect{x0, y0, 0, 0};
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

namespace {
// What a component is, found once per concrete type: the snapshot runs every
// frame over every component, and dynamic_cast compares type names.
enum KindBits : unsigned {
    kCanvas = 1,
    kGroup = 2,
    kScroll = 4,
    kMask = 8,
    kGraphic = 16,
    kParticles = 32,
    kSprite = 64,
};

// The cache is a static map without a lock, so snapshots must be built on one thread. A type can
// carry several bits at once.
unsigned KindOf(Component* c) {
    static std::unordered_map<const std::type_info*, unsigned> kinds;
    const std::type_info* type = &typeid(*c);
    auto it = kinds.find(type);
    if (it != kinds.end()) return it->second;
    unsigned k = 0;
    if (dynamic_cast<Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<CanvasGroup*>(c)) k |= kGroup;
    if (dynamic_cast<ScrollRect*>(c)) k |= kScroll;
    if (dynamic_cast<RectMask2D*>(c)) k |= kMask;
    if (dynamic_cast<Graphic*>(c)) k |= kGraphic;
    if (dynamic_cast<ParticleSystem*>(c)) k |= kParticles;
    if (dynamic_cast<SpriteRenderer*>(c)) k |= kSprite;
    kinds.emplace(type, k);
    return k;
}

// Passed by value down the tree, so what one object changes reaches its descendants but not its
// siblings. layer is an index, -1 for none yet; a pointer would dangle when tree.layers grows.
struct State {
    int layer = -1;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

const std::vector<std::shared_ptr<Component>> kNone;

struct Builder {
    UiTree& tree;
    int counter = 0;

    void Visit(GameObject& o, State st) {
        // Returning here drops the whole subtree, children included, and uses up no index.
        if (!o.activeSelf() || o.IsDestroyed()) return;
        const int index = counter++;
        const bool rect = o.transform().isRect;
        // One pass over the components finds what this object adds.
        Canvas* own = nullptr;
        ScrollRect* scroll = nullptr;
        bool mask = false;
        unsigned all = 0;
        for (auto& comp : o.Components()) {
            if (!comp->enabled()) continue;
            Component* c = comp.get();
            const unsigned k = KindOf(c);
            all |= k;
            if (k & kCanvas) {
                auto* cv = static_cast<Canvas*>(c);
                if (rect && cv->StartsGroup()) own = cv;
            }
            if (k & kGroup) {
                auto* g = static_cast<CanvasGroup*>(c);
                // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. One group that does not
                // block turns blocking off for everything below it, whatever the inner groups say.
                st.alpha *= g->alpha;
                st.blocks = st.blocks && g->blocksRaycasts;
            }
            if (k & kScroll) scroll = static_cast<ScrollRect*>(c);
            if (k & kMask) mask = true;
        }
        // The first rect object with no layer above it opens one with a null canvas and order 0.
        // Its descendants share that layer until one of them has a canvas that starts its own
        // group.
        if (rect && (own || st.layer < 0)) {
            UiLayer layer;
            layer.canvas = own;
            layer.sortingOrder = own ? own->sortingOrder : 0;
            layer.cameraMode = own && own->renderMode == Canvas::RenderMode::Camera;
            layer.index = index;
            tree.layers.push_back(std::move(layer));
            st.layer = static_cast<int>(tree.layers.size()) - 1;
        }
        // A second pass, because a canvas or group may come after the graphic in the component
        // list; layer, alpha and blocking must be final before items are stored.
        for (auto& comp : (all & (kGraphic | kParticles | kSprite)) ? o.Components() : kNone) {
            if (!comp->enabled()) continue;
            Component* c = comp.get();
            const unsigned k = KindOf(c);
            if (k & kGraphic) {
                auto* g = static_cast<Graphic*>(c);
                if (st.layer >= 0 && rect)
                    tree.layers[st.layer].items.push_back({g, nullptr, st.alpha, st.blocks, st.clipped, st.clip});
            } else if (k & kParticles) {
                auto* p = static_cast<ParticleSystem*>(c);
                if (p->IsUi() && st.layer >= 0)
                    tree.layers[st.layer].items.push_back({nullptr, p, st.alpha, false, st.clipped, st.clip});
                else if (!p->IsUi())
                    tree.world.push_back({nullptr, p, p->sortingOrder, index});
            } else if (k & kSprite) {
                auto* sr = static_cast<SpriteRenderer*>(c);
                tree.world.push_back({sr, nullptr, sr->sortingOrder, index});
            }
        }
        // Masks clip what lies below them, not themselves.
        if (rect && (scroll || mask)) {
            const Rect r = scroll ? scroll->ViewRect() : o.transform().ScreenRect();
            // Nested masks can only narrow the clip. The first one replaces it, since clip holds
            // nothing meaningful while clipped is false.
            st.clip = st.clipped ? Intersect(st.clip, r) : r;
            st.clipped = true;
        }
        for (Transform* c : o.transform().Children()) Visit(c->gameObject(), st);
    }
};
}  // namespace

UiTree UiTree::Build() {
    UiTree tree;
    Builder b{tree};
    // One builder serves all roots, so the index keeps counting from root to root and stays unique
    // per object.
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
    // Equal orders fall back to hierarchy position: at order 5, index 2 is drawn before index 3.
    // Items of one object share an index, and the stable sort keeps them as they were added, world
    // items before layers.
    auto less = [](const Key& a, const Key& b) { return a.order != b.order ? a.order < b.order : a.index < b.index; };
    std::stable_sort(under.begin(), under.end(), less);
    std::stable_sort(over.begin(), over.end(), less);
    std::vector<DrawStep> out;
    for (auto& k : under) out.push_back(k.step);
    for (auto& k : over) out.push_back(k.step);
    return out;
}

// Alpha is not tested here, so a fully transparent graphic can still be hit. World items are
// skipped, and every hit is returned, not just the top one.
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
