#pragma once

#include <memory>

namespace engine {

// A safe handle to a scene object or component: it reads as gone once the target has been
// destroyed, and never dangles. T must have IsDestroyed().
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr) {
            target_ = std::static_pointer_cast<T>(target->shared_from_this());
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.Weak()) {}

    // The target, or null when it was never set or has been destroyed.
    T* Get() const {
        std::shared_ptr<T> locked = target_.lock();
        if (!locked || locked->IsDestroyed()) {
            return nullptr;
        }
        return locked.get();
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsGone() const { return Get() == nullptr; }
    void Reset() { target_.reset(); }

    const std::weak_ptr<T>& Weak() const { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  private:
    std::weak_ptr<T> target_;
};

}  // namespace engine
