#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Rigidbody2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Lets the driver's eyes lag behind the vehicle's motion: they drift against its velocity, about a
/// centimetre per metre per second, around their resting place (the object's local origin).
class VehicleEyeController : public Engine::Behaviour {
public:
    /// Velocity, m/s, that shifts the eyes by one metre.
    static constexpr float kVelocityPerMetre = 100.0f;
    /// Rate at which the eyes close on their target, per second.
    static constexpr float kFollowRate = 40.0f;

    Engine::Rigidbody2D* _rb = nullptr;  ///< the body whose velocity the eyes follow
    glm::vec3 _moveVector{0.0f};         ///< the eyes' target offset, metres

    void OnUpdate() override;
};

}  // namespace Tamberlo
