#pragma once
#include <memory>

// A reference to a screen object or component that may be destroyed. It knows
// when its target is gone: Get() then returns nullptr. Never keep raw pointers
// to objects of other screens across frames; keep a Ref.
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
        return s ? s.get() : nullptr;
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
