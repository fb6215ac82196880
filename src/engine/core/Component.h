#pragma once

#include "engine/core/Object.h"

namespace Tamberlo::Engine {

class GameObject;
class Transform;
class Runtime;

/// Something attached to a game object. Owned by its object.
class Component : public Object {
public:
    ~Component() override = default;

    /// The object this component is attached to.
    GameObject& gameObject() const { return *gameObject_; }
    /// The object's transform.
    Transform& transform() const;
    /// The runtime the object lives in.
    Runtime& runtime() const;

    /// Shortcuts to the object's component lookups.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// True once Destroy has been requested (the object stays usable until the end of the frame).
    bool destroyRequested() const { return destroyRequested_; }

private:
    friend class GameObject;
    friend class Runtime;
    GameObject* gameObject_ = nullptr;
    bool destroyRequested_ = false;
};

}  // namespace Tamberlo::Engine
