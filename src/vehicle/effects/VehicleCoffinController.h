#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Rigidbody2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A box on a load bed that slides to the back while the vehicle speeds up and to the front while
/// it slows down. It only shows the motion; it has no body of its own.
class VehicleCoffinController : public Engine::Behaviour {
public:
    /// Share of the acceleration's rate with which the box slides forward.
    static constexpr float kForwardSlideShare = 0.5f;

    Engine::Rigidbody2D* _rb = nullptr;   ///< the vehicle's body
    float vehicleAccel = 0.0f;            ///< x acceleration over the last physics step, m/s²
    float _previousVelocityX = 0.0f;      ///< x velocity seen in the previous frame, m/s
    float _currentVelocityX = 0.0f;       ///< x velocity seen in this frame, m/s
    glm::vec3 _leftVector{-0.5f, 0.0f, 0.0f};  ///< local position at the back of the bed, metres
    glm::vec3 _rightVector{0.5f, 0.0f, 0.0f};  ///< local position at the front of the bed, metres

    void OnUpdate() override;
};

}  // namespace Tamberlo
