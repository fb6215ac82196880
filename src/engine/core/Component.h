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
    Transform& transform() const { return *transform_; }
    /// The runtime the object lives in.
    Runtime& runtime() const { return *runtime_; }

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
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  ///< the object's, set with gameObject_
    Runtime* runtime_ = nullptr;      ///< the object's runtime, set with gameObject_
    bool destroyRequested_ = false;
    bool behaviour_ = false;  ///< the component is a Behaviour (set by its constructor)
};

}  // namespace Tamberlo::Engine
