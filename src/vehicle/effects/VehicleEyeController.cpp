/*
 * Each frame moves the object part of the way to an offset opposite the body's velocity: 10 m/s
 * along x gives a target of -0.1 m.
 */
#include "vehicle/effects/VehicleEyeController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo {

void VehicleEyeController::OnUpdate() {
    if (!_rb)
        return;
    const glm::vec2 v = _rb->velocity();
    _moveVector = {-v.x / kVelocityPerMetre, -v.y / kVelocityPerMetre, 0.0f};
    // From 0.025 s per frame upwards the fraction is capped at 1, which prevents overshooting.
    const float fraction = std::clamp(time().deltaTime() * kFollowRate, 0.0f, 1.0f);
    const glm::vec3 position = transform().localPosition();
    transform().SetLocalPosition(position + (_moveVector - position) * fraction);
}

}  // namespace Tamberlo
