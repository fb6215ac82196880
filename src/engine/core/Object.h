#pragma once

#include <memory>

namespace Tamberlo::Engine {

/// Base of everything a Ref<T> may point at (game objects, components, assets).
/// Carries a life token that Ref<T> watches, so a reference reads null once its target is destroyed.
class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// A weak view of the life token; expires when the object is destroyed.
    std::weak_ptr<void> LifeToken() const { return token_; }
    /// False once the object has been destroyed (or marked destroyed).
    bool IsAlive() const { return token_ != nullptr; }

protected:
    /// Ends the object's life for every Ref<T> that points at it.
    void ExpireLifeToken() { token_.reset(); }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace Tamberlo::Engine
