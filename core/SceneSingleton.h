#pragma once
// Base of the long-lived screen managers. Instance() finds the one instance of
// T (searching the loaded scenes the first time); the first instance survives
// every scene change. What a later copy does on creation depends on the
// manager, so each manager declares its rule:
//
//   KeepFirstObject     a copy destroys its whole screen object (the default)
//   KeepFirstComponent  a copy destroys only itself; its screen object stays
//   NotRegistered       nothing: not registered, not kept across scenes
//
// A manager that passes the rule then gets OnSingletonAwake() for its own set-up.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

enum class SingletonRule { KeepFirstObject, KeepFirstComponent, NotRegistered };

template <class T, SingletonRule Rule = SingletonRule::KeepFirstObject>
class SceneSingleton : public Component {
public:
    static T* Instance() {
        if (!instance.Get()) instance = MakeRef(GameObject::FindObjectOfType<T>());
        return instance.Get();
    }

    // Registers this object or rejects it (the default rule). A rejected copy
    // destroys its screen object, which is gone before its first frame. The
    // accepted one is kept across scene changes also when an Instance() look-up
    // already found it while its scene was being built.
    bool CheckInstance() {
        if (instance.Get() && instance.Get() != static_cast<T*>(this)) {
            GameObject::Destroy(&gameObject());
            return false;
        }
        instance = MakeRef(static_cast<T*>(this));
        GameObject::DontDestroyOnLoad(&gameObject());
        return true;
    }

    void Awake() override {
        if constexpr (Rule == SingletonRule::KeepFirstObject) {
            if (!CheckInstance()) return;
        } else if constexpr (Rule == SingletonRule::KeepFirstComponent) {
            if (Instance() != static_cast<T*>(this)) {
                GameObject::Destroy(static_cast<Component*>(this));
                return;
            }
            GameObject::DontDestroyOnLoad(&gameObject());
        }
        OnSingletonAwake();
    }

protected:
    // The manager's own set-up, once it has been accepted.
    virtual void OnSingletonAwake() {}

    static inline Ref<T> instance;
};
