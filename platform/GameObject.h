#pragma once
// Screen objects: a name, an active flag, a parent and children, a transform
// and components. Objects are owned by their scene (or by the kept-alive root)
// and live until Destroy; a destroyed object disappears at the end of the frame.
#include "platform/Math.h"
#include "platform/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class Component;
class GameObject;

// Position, rotation and scale relative to the parent. UI objects also carry a
// rect (anchors, offsets, pivot) resolved against the parent's rect in
// reference-canvas pixels (1080x1920, y down); world objects live in world
// units (orthographic camera, half-height 5, y up).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vector3 localPosition{};
    Vector3 localEulerAngles{};  // degrees; z turns in the screen plane
    Vector3 localScale{1, 1, 1};

    // Rect transform (used when isRect).
    bool isRect = false;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{};  // pixels, y up (as editors show it)
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    // Sets the rect to fill the parent with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Anchors at one point of the parent (0..1 each, y up), with size and offset.
    void Place(Vector2 anchor, Vector2 size, Vector2 offset = {}, Vector2 pivot = {0.5f, 0.5f});

    Transform* parent() const;
    // Moves this object under newParent (nullptr: a root of the scene it is in).
    // worldPositionStays keeps the world placement of world objects.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    std::vector<Transform*> Children() const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* Find(const std::string& childPath) const;

    // World placement of world objects (sprites), through the parents' transforms.
    Vector3 position() const;
    void SetPosition(Vector3 world);
    float WorldRotationZ() const;
    Vector3 lossyScale() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // UI: the resolved rectangle in canvas pixels (y down, origin top-left).
    Rect ScreenRect() const;

private:
    GameObject& owner_;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // Creates an object under parent (nullptr: a root of the active scene).
    // The object starts active. ui = true gives it a rect transform.
    static GameObject& Create(const std::string& name, Transform* parent = nullptr, bool ui = false);
    // Builds objects with build(), then runs their on-creation hooks together,
    // so a prefab's fields are all set before any of its components wakes.
    static GameObject& Instantiate(const std::function<GameObject&()>& build);
    // The first active object with this name in scene order (kept-alive
    // objects first), or a path "Parent/Child"; nullptr when none.
    static GameObject* Find(const std::string& nameOrPath);
    // Marks obj for destruction at the end of the frame (children too).
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);
    // Keeps a root object (the object's root) alive across scene loads.
    static void DontDestroyOnLoad(GameObject* obj);

    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    GameObject(const std::string& name, bool ui);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool IsDestroyed() const { return destroyed_; }
    bool IsKeptAlive() const;

    // Adds a component; its on-creation hook runs at once when the object is
    // active in the hierarchy, else when it first becomes active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(c);
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }
    Ref<GameObject> AsRef() { return Ref<GameObject>(shared_from_this()); }

    // Engine bookkeeping; game code does not call these.
    struct Internal;

private:
    friend class Transform;
    friend struct Internal;
    void Attach(std::shared_ptr<Component> c);
    std::vector<Component*> AllComponentsDepthFirst(bool includeInactive) const;
    static std::vector<Component*> AllSceneComponents(bool includeInactive);

    Transform transform_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (auto* c : AllSceneComponents(includeInactive))
        if (auto* p = dynamic_cast<T*>(c)) return p;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (auto* c : AllSceneComponents(includeInactive))
        if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
    return out;
}
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    for (auto* c : AllComponentsDepthFirst(includeInactive))
        if (auto* p = dynamic_cast<T*>(c)) return p;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    for (auto* c : AllComponentsDepthFirst(includeInactive))
        if (auto* p = dynamic_cast<T*>(c)) out.push_back(p);
    return out;
}

// A Ref to any object or component (it must be owned by the engine).
template <class T>
Ref<T> MakeRef(T* p) {
    if (!p) return Ref<T>();
    return Ref<T>(std::static_pointer_cast<T>(p->shared_from_this()));
}
