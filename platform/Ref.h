#pragma once
#include <memory>

class GameObject;
class Component;

namespace RefTarget {
// Whether a target counts as gone: destroyed, or marked for destruction at
// the end of the frame (a component also when its object is).
bool GoingAway(const GameObject* object);
bool GoingAway(const Component* component);
}  // namespace RefTarget

// A reference to a screen object or component that may be destroyed. It knows
// when its target is gone: from the moment the target is destroyed (Destroy
// marks it; the end-of-frame sweep frees it), Get() returns nullptr and the
// handle tests false. Never keep raw pointers to objects of other screens
// across frames; keep a Ref.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(const std::shared_ptr<T>& p) : p_(p) {}
    template <class U>
    Ref(const Ref<U>& other) : p_(other.Weak()) {}

    T* Get() const {
        auto s = p_.lock();
        return s && !RefTarget::GoingAway(s.get()) ? s.get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    const std::weak_ptr<T>& Weak() const { return p_; }
    void Reset() { p_.reset(); }

private:
    std::weak_ptr<T> p_;
};
