#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/ContactPoint2D.h"

namespace Tamberlo::Engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

/// A contact as seen from one side: `otherCollider` is the receiver's own collider, `collider`
/// the one it touched.
class Contact2D {
public:
    /// The collider on the other side of the contact.
    Collider2D* collider = nullptr;
    /// The receiving side's collider.
    Collider2D* otherCollider = nullptr;
    /// The body of the other collider, null when that collider is static.
    Rigidbody2D* rigidbody = nullptr;
    /// Every contact point; at a contact's begin they carry the impulses of that step; empty at its end.
    std::vector<ContactPoint2D> contacts;
    /// Velocity of the other side relative to the receiver at the first contact point as the
    /// contact began, m/s (zero at the end).
    glm::vec2 relativeVelocity{0.0f};

    /// The other collider's object; throws std::logic_error when `collider` is not set.
    GameObject& gameObject() const;
};

}  // namespace Tamberlo::Engine
