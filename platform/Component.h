#pragma once
// Behaviour attached to a screen object. The engine calls the hooks in this
// order over a frame: input, Start of components new since the last frame,
// Update, due delayed calls and routines, LateUpdate, end-of-frame destruction,
// render. Hooks run on the main thread only and may create, destroy, activate
// and deactivate objects; such changes take effect as documented per call.
#include "platform/GameObject.h"
#include "platform/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Active object and enabled component.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }

    // On creation: once, when the object first exists active. Other objects of
    // the scene may not exist yet; use Start for work that needs them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Before the first Update; all objects of the scene exist.
    virtual void Start() {}
    virtual void Update() {}
    // After all updates, delayed calls and routines of the frame.
    virtual void LateUpdate() {}
    // When the object or component is destroyed (only if Awake ran).
    virtual void OnDestroy() {}

    // Fields shown by the automation dump ("text", "value", ...). Labels, images
    // and buttons describe themselves; most components add nothing.
    virtual void Describe(std::vector<std::pair<std::string, std::string>>& fields) const { (void)fields; }

    // Named methods: Invoke, animation events and messages call them by name.
    void RegisterMethod(const std::string& name, std::function<void()> method);
    bool HasMethod(const std::string& name) const;
    // Calls a named method at once; false (and a warning) when there is none.
    bool SendMessage(const std::string& name);

    // Delayed calls by name. Each call is its own entry (two calls fire twice);
    // they run in the routine phase of the frame in which they fall due and
    // are dropped when the component is destroyed.
    void Invoke(const std::string& method, double seconds);
    void Invoke(const std::string& method, double seconds, std::function<void()> action);
    void CancelInvoke(const std::string& method);
    void CancelInvoke();
    bool IsInvoking(const std::string& method) const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Engine bookkeeping.
    struct Internal;

private:
    friend class GameObject;
    friend struct Internal;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool onEnableCalled_ = false;
    std::map<std::string, std::function<void()>> methods_;
};
