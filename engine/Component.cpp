/*
 * Keeps a component's enabled state in step with its OnEnable and OnDisable calls, runs methods by
 * registered name, and passes timed calls and coroutines to the current World with this component
 * as their owner. A method must be registered before SendMessage or the two-argument Invoke names
 * it, as both look it up at once.
 */
#include "platform/Component.h"

#include "engine/World.h"
#include "platform/Log.h"

using engine::World;

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Without an owner, before awakening or after destruction only the flag changes. Otherwise
    // onEnableCalled_ keeps the callbacks made here alternating, and it is set before each
    // callback so that a nested SetEnabled sees the new state.
    if (!owner_ || destroyed_ || !awoken_) return;
    if (value && owner_->activeInHierarchy() && !onEnableCalled_) {
        onEnableCalled_ = true;
        OnEnable();
    } else if (!value && onEnableCalled_) {
        onEnableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

void Component::RegisterMethod(const std::string& name, std::function<void()> method) {
    methods_[name] = std::move(method);
}

bool Component::HasMethod(const std::string& name) const { return methods_.count(name) != 0; }

bool Component::SendMessage(const std::string& name) {
    auto it = methods_.find(name);
    if (it == methods_.end() || !it->second) {
        Log::Warning("No method '" + name + "' on " + (owner_ ? owner_->name : std::string("?")));
        return false;
    }
    // Runs a copy, so the method may register its own name again without destroying the function
    // that is running.
    auto fn = it->second;
    fn();
    return true;
}

void Component::Invoke(const std::string& method, double seconds) {
    auto it = methods_.find(method);
    if (it == methods_.end()) {
        Log::Warning("Invoke: no method '" + method + "' on " + (owner_ ? owner_->name : std::string("?")));
        return;
    }
    World::Current().AddInvoke(this, method, seconds, it->second);
}

void Component::Invoke(const std::string& method, double seconds, std::function<void()> action) {
    World::Current().AddInvoke(this, method, seconds, std::move(action));
}

void Component::CancelInvoke(const std::string& method) { World::Current().CancelInvoke(this, &method); }

void Component::CancelInvoke() { World::Current().CancelInvoke(this, nullptr); }

bool Component::IsInvoking(const std::string& method) const { return World::Current().IsInvoking(this, method); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return World::Current().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (handle) World::Current().StopRoutine(this, handle);
}

void Component::StopAllCoroutines() { World::Current().StopRoutines(this); }

namespace RefTarget {
bool GoingAway(const GameObject* object) { return object->IsDestroyed(); }
// A component also counts as going away when only its object was destroyed. Neither overload
// accepts null.
bool GoingAway(const Component* component) { return component->IsDestroyed() || component->gameObject().IsDestroyed(); }
}  // namespace RefTarget
