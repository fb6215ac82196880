#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

class Collider2D;
class Rigidbody2D;

/// The result of a ray cast; empty (collider null, false in a condition) when nothing was hit.
class RaycastHit2D {
public:
    /// The collider hit, null when nothing was.
    Collider2D* collider = nullptr;
    /// World point where the ray met the surface, in metres.
    glm::vec2 point{0.0f};
    /// Unit surface normal at that point.
    glm::vec2 normal{0.0f};
    /// Distance from the ray's origin to the point, in metres.
    float distance = 0.0f;
    /// distance as a fraction of the ray's length (0..1).
    float fraction = 0.0f;

    /// True when something was hit.
    explicit operator bool() const { return collider != nullptr; }
    /// The body the hit collider is attached to, null for a static collider or no hit.
    Rigidbody2D* rigidbody() const;
};

}  // namespace Tamberlo::Engine
