#pragma once

#include <cstddef>
#include <memory>

namespace Tamberlo::Engine {

/// A weak handle to an engine Object that reads null after the object is destroyed.
/// Usage: `if (auto* popup = ref.get()) popup->Close();`
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Points at p (or at nothing when p is null).
    Ref(T* p) : ptr_(p) {
        if (p) token_ = p->LifeToken();
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

    /// The target, or null when unset or destroyed.
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Forgets the target.
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace Tamberlo::Engine
