/*
 * Gives engine code direct access to the fields of GameObject and Component, mostly as references
 * to read or assign. No check or callback runs here, so the caller must keep linked fields, such
 * as a parent and its child list, in step.
 */
#pragma once
// Engine-side access to the bookkeeping fields of objects and components.
#include "platform/Component.h"
#include "platform/GameObject.h"

struct GameObject::Internal {
    static GameObject*& Parent(GameObject& o) { return o.parent_; }
    static std::vector<std::shared_ptr<GameObject>>& Children(GameObject& o) { return o.children_; }
    static std::vector<std::shared_ptr<Component>>& Components(GameObject& o) { return o.components_; }
    // Only sets the flag; this struct offers no way to unset it.
    static void SetDestroyed(GameObject& o) { o.destroyed_ = true; }
};

struct Component::Internal {
    static GameObject*& Owner(Component& c) { return c.owner_; }
    static bool& Awoken(Component& c) { return c.awoken_; }
    static bool& Started(Component& c) { return c.started_; }
    static bool& Destroyed(Component& c) { return c.destroyed_; }
    static bool& OnEnableCalled(Component& c) { return c.onEnableCalled_; }
};
