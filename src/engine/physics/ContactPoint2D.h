#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// One point of a contact between two colliders.
struct ContactPoint2D {
    /// World position of the point, in metres.
    glm::vec2 point{0.0f};
    /// Unit normal pointing from the other collider towards the receiving one.
    glm::vec2 normal{0.0f};
    /// Impulse along the normal applied at this point during the step the contact began, N·s.
    float normalImpulse = 0.0f;
    /// Friction impulse along the tangent during that step, N·s.
    float tangentImpulse = 0.0f;
};

}  // namespace Tamberlo::Engine
