/*
 * Implements the object tree: transforms, parent and sibling links, lookup by name, and
 * activation. A parent's child list holds its children by shared_ptr, while objects without a
 * parent sit in one of the World's root lists, so every move between parents is an edit of two
 * lists plus the raw parent pointer. World positions, rotations and scales are not stored but
 * worked out by walking up the parents on each call. Changes that concern the World, such as
 * activation, attaching and destruction, are reported to it from here.
 */
#include "platform/GameObject.h"

#include "engine/ObjectInternal.h"
#include "engine/World.h"
#include "platform/Component.h"

#include <algorithm>
#include <cmath>
#include <functional>

using engine::World;

namespace {
// The frame for rects that have no rect ancestor.
constexpr float kCanvasW = 1080.0f;
constexpr float kCanvasH = 1920.0f;
constexpr float kDeg = 3.14159265358979f / 180.0f;

// Positive angles turn x towards y: (1, 0) by 90 degrees becomes (0, 1). z passes through
// unchanged.
Vector3 Rotate(Vector3 v, float degZ) {
    const float c = std::cos(degZ * kDeg), s = std::sin(degZ * kDeg);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// Splits "A/B/C" into its names.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        // Empty names are dropped, so "/A//B/" gives A and B, and an empty path gives no names at
        // all.
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}
}  // namespace

// ---- Transform ----

void Transform::Stretch(float left, float bottom, float right, float top) {
    isRect = true;
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // The anchors span the whole parent, so sizeDelta is what the margins take away. With left 10
    // and right 30 in a parent 1080 wide, the width is 1040 and the centre moves by -10 to 530,
    // which puts the left edge at 10.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) / 2, (bottom - top) / 2};
}

void Transform::Place(Vector2 anchor, Vector2 size, Vector2 offset, Vector2 pv) {
    isRect = true;
    // With both anchors on one point the anchor span is zero, so ScreenRect takes sizeDelta as the
    // size itself.
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = offset;
    pivot = pv;
}

Transform* Transform::parent() const {
    GameObject* p = GameObject::Internal::Parent(owner_);
    return p ? &p->transform() : nullptr;
}

int Transform::childCount() const { return static_cast<int>(GameObject::Internal::Children(owner_).size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = GameObject::Internal::Children(owner_);
    if (index < 0 || index >= static_cast<int>(ch.size())) return nullptr;
    return &ch[static_cast<size_t>(index)]->transform();
}

std::vector<Transform*> Transform::Children() const {
    std::vector<Transform*> out;
    for (auto& c : GameObject::Internal::Children(owner_)) out.push_back(&c->transform());
    return out;
}

namespace {
// Returns the live list that owns the object, so edits to it change the tree. A root that is not
// among the kept ones gets the scene list without a check that it is there, which is why callers
// handle a failed search.
std::vector<std::shared_ptr<GameObject>>& SiblingList(GameObject& o) {
    GameObject* p = GameObject::Internal::Parent(o);
    if (p) return GameObject::Internal::Children(*p);
    auto& kept = World::Current().KeptRoots();
    for (auto& k : kept)
        if (k.get() == &o) return kept;
    return World::Current().SceneRoots();
}
}  // namespace

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(owner_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &owner_) return static_cast<int>(i);
    return -1;
}

void Transform::SetAsLastSibling() {
    auto& list = SiblingList(owner_);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &owner_; });
    if (it == list.end()) return;
    // The copy keeps the object alive between erase and push_back, as the list entry may be its
    // last owner.
    auto keep = *it;
    list.erase(it);
    list.push_back(keep);
}

void Transform::SetAsFirstSibling() {
    auto& list = SiblingList(owner_);
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &owner_; });
    if (it == list.end()) return;
    auto keep = *it;
    list.erase(it);
    list.insert(list.begin(), keep);
}

// Takes the first child with each name, active or not, and never backs up: with two children "A"
// where only the second has a "B", "A/B" gives null. An empty path gives this transform.
Transform* Transform::Find(const std::string& childPath) const {
    const Transform* cur = this;
    for (auto& part : SplitPath(childPath)) {
        Transform* next = nullptr;
        for (auto& c : GameObject::Internal::Children(cur->owner_))
            if (c->name == part) {
                next = &c->transform();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Both values depend on the parent chain, so they are read before the object is unlinked.
    const Vector3 world = position();
    const float worldRot = WorldRotationZ();
    auto& from = SiblingList(owner_);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &owner_; });
    if (it == from.end()) return;
    auto self = *it;
    from.erase(it);
    if (newParent) {
        GameObject::Internal::Children(newParent->gameObject()).push_back(self);
        GameObject::Internal::Parent(owner_) = &newParent->gameObject();
    } else {
        GameObject::Internal::Parent(owner_) = nullptr;
        World::Current().SceneRoots().push_back(self);
    }
    // Rect transforms keep their anchors and offsets and are laid out afresh in the new parent.
    // For others the local values are solved from the new parent: a world rotation of 30 under a
    // parent turned by 90 becomes -60 locally. localScale is not adjusted.
    if (worldPositionStays && !isRect) {
        SetPosition(world);
        const Transform* p = parent();
        localEulerAngles.z = worldRot - (p ? p->WorldRotationZ() : 0);
    }
}

Vector3 Transform::position() const { return TransformPoint({0, 0, 0}); }

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale comes first, then rotation, then the offset, and the parent repeats this on the
    // result. Local (10, 0) under scale 2, rotation 90 and position (100, 0) goes to (20, 0), (0,
    // 20) and then (100, 20).
    Vector3 p{local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    p = Rotate(p, localEulerAngles.z) + localPosition;
    if (const Transform* par = parent()) return par->TransformPoint(p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = world;
    // Undoes TransformPoint in reverse, so the outermost ancestor is undone first and this
    // transform's own offset, rotation and scale last.
    if (const Transform* par = parent()) p = par->InverseTransformPoint(world);
    p = Rotate(p - localPosition, -localEulerAngles.z);
    // A scale of 0 is divided as 1 to avoid infinities; the original coordinate on that axis
    // cannot be recovered.
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {p.x / safe(localScale.x), p.y / safe(localScale.y), p.z / safe(localScale.z)};
}

void Transform::SetPosition(Vector3 world) {
    const Transform* par = parent();
    if (!par) {
        localPosition = world;
        return;
    }
    Vector3 p = par->InverseTransformPoint(world);
    localPosition = p;
}

float Transform::WorldRotationZ() const {
    const Transform* par = parent();
    // A plain sum that is not wrapped: 200 under 200 gives 400.
    return localEulerAngles.z + (par ? par->WorldRotationZ() : 0);
}

Vector3 Transform::lossyScale() const {
    const Transform* par = parent();
    Vector3 s = localScale;
    if (par) {
        // Multiplied axis by axis without regard to rotation, so (2, 1) under (0.5, 3) gives (1,
        // 3).
        Vector3 ps = par->lossyScale();
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

Rect Transform::ScreenRect() const {
    Rect parentRect{0, 0, kCanvasW, kCanvasH};
    const Transform* par = parent();
    // The nearest rect ancestor gives the frame; world objects in between do not.
    while (par && !par->isRect) par = par->parent();
    if (par) parentRect = par->ScreenRect();
    // An object that is not a rect has no size of its own and answers with its frame.
    if (!isRect) return parentRect;
    // Work in y-up coordinates relative to the parent's bottom-left corner.
    const float minX = parentRect.w * anchorMin.x, maxX = parentRect.w * anchorMax.x;
    const float minY = parentRect.h * anchorMin.y, maxY = parentRect.h * anchorMax.y;
    const float w = (maxX - minX) + sizeDelta.x;
    const float h = (maxY - minY) + sizeDelta.y;
    const float anchorRefX = minX + (maxX - minX) * pivot.x;
    const float anchorRefY = minY + (maxY - minY) * pivot.y;
    const float px = anchorRefX + anchoredPosition.x + localPosition.x;
    const float py = anchorRefY + anchoredPosition.y + localPosition.y;
    const float sx = localScale.x, sy = localScale.y;
    const float left = px - w * pivot.x * sx;
    const float bottom = py - h * pivot.y * sy;
    const float top = bottom + h * sy;
    // Flips to y-down, measured from the top. On the bare canvas, a 200x100 rect with anchor and
    // pivot (0.5, 1), offset (0, -50) and scale 1 has its top at 1870, so it comes out at x 440, y
    // 50.
    return Rect{parentRect.x + left, parentRect.y + (parentRect.h - top), w * sx, h * sy};
}

// ---- GameObject ----

GameObject::GameObject(const std::string& n, bool ui) : name(n), transform_(*this) { transform_.isRect = ui; }

GameObject::~GameObject() = default;

GameObject& GameObject::Create(const std::string& name, Transform* parent, bool ui) {
    auto obj = std::make_shared<GameObject>(name, ui);
    if (parent) {
        GameObject::Internal::Parent(*obj) = &parent->gameObject();
        // The parent's list takes shared ownership, which keeps the object alive once obj goes out
        // of scope; the child's link back is a raw pointer.
        GameObject::Internal::Children(parent->gameObject()).push_back(obj);
    } else {
        World::Current().AddRoot(obj);
    }
    return *obj;
}

GameObject& GameObject::Instantiate(const std::function<GameObject&()>& build) {
    World::Current().BeginBuild();
    GameObject* made = nullptr;
    try {
        made = &build();
    } catch (...) {
        // EndBuild must match BeginBuild on failure too, or the World would be left in its
        // building state.
        World::Current().EndBuild();
        throw;
    }
    World::Current().EndBuild();
    return *made;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

bool GameObject::IsKeptAlive() const {
    // Only roots are listed as kept, so a child counts as kept through its topmost ancestor.
    const GameObject* root = this;
    while (root->parent_) root = root->parent_;
    for (auto& k : World::Current().KeptRoots())
        if (k.get() == root) return true;
    return false;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Compares the effective state before and after the flag changes. Under an inactive parent
    // both are false, so only the flag is stored and the World is not told.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = value;
    const bool nowActive = activeInHierarchy();
    if (!wasActive && nowActive) World::Current().ObjectActivated(this);
    if (wasActive && !nowActive) World::Current().ObjectDeactivated(this);
}

void GameObject::Attach(std::shared_ptr<Component> c) {
    // The owner is set before the World hears of the component, so gameObject() is already valid
    // during that call.
    Component::Internal::Owner(*c) = this;
    components_.push_back(c);
    World::Current().ComponentAttached(c.get());
}

std::vector<Component*> GameObject::AllComponentsDepthFirst(bool includeInactive) const {
    std::vector<Component*> out;
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        // A destroyed object hides its whole subtree, even when inactive ones are included.
        // Disabled components are still listed, as only destruction is tested on them.
        if (o.destroyed_) return;
        if (!includeInactive && !o.activeSelf_) return;
        for (auto& c : o.components_)
            if (!c->IsDestroyed()) out.push_back(c.get());
        for (auto& ch : o.children_) walk(*ch);
    };
    // Ancestors are checked once here; on the way down each object's own flag is then enough.
    if (includeInactive || activeInHierarchy()) walk(*this);
    return out;
}

std::vector<Component*> GameObject::AllSceneComponents(bool includeInactive) {
    std::vector<Component*> out;
    for (GameObject* root : World::Current().Roots()) {
        auto part = root->AllComponentsDepthFirst(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    auto parts = SplitPath(nameOrPath);
    if (parts.empty()) return nullptr;
    // Depth-first search for the first active object named parts[0], then walk the rest.
    GameObject* found = nullptr;
    std::function<bool(GameObject&)> walk = [&](GameObject& o) -> bool {
        if (o.destroyed_ || !o.activeSelf_) return false;
        if (o.name == parts[0]) {
            GameObject* cur = &o;
            bool ok = true;
            // The rest of the path follows the first live, active child of each name. A dead end
            // does not stop the search: it goes on below this object and then through the others
            // for another parts[0].
            for (size_t i = 1; i < parts.size() && ok; ++i) {
                GameObject* next = nullptr;
                for (auto& c : cur->children_)
                    if (c->name == parts[i] && c->activeSelf_ && !c->destroyed_) {
                        next = c.get();
                        break;
                    }
                if (next)
                    cur = next;
                else
                    ok = false;
            }
            if (ok) {
                found = cur;
                return true;
            }
        }
        for (auto& c : o.children_)
            if (walk(*c)) return true;
        return false;
    };
    for (GameObject* root : World::Current().Roots())
        if (walk(*root)) break;
    return found;
}

// Null is ignored here and in the two functions below, so the result of a Find that met nothing
// can be passed straight in.
void GameObject::Destroy(GameObject* obj) {
    if (obj) World::Current().MarkDestroy(obj);
}

void GameObject::Destroy(Component* component) {
    if (component) World::Current().MarkDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (obj) World::Current().KeepAlive(obj);
}
