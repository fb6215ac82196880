/*
 * Slides the object it sits on against the vehicle's acceleration along X. OnUpdate derives the
 * acceleration from the change in the body's velocity since its last run, then eases the local
 * position towards one of two end points.
 */
#include "vehicle/effects/VehicleCoffinController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo {

void VehicleCoffinController::OnUpdate() {
    if (!_rb)
        return;
    _currentVelocityX = _rb->velocity().x;
    vehicleAccel = (_currentVelocityX - _previousVelocityX) / time().fixedDeltaTime();
    _previousVelocityX = _currentVelocityX;

    const float deltaTime = time().deltaTime();
    const float magnitude = std::fabs(vehicleAccel);
    const glm::vec3 position = transform().localPosition();
    if (vehicleAccel > 0.0f) {
        // Harder acceleration slides faster: 5 over a 0.02 s frame covers 0.1 of the remaining
        // way, and from 50 upwards the end point is reached at once.
        const float fraction = std::clamp(deltaTime * magnitude, 0.0f, 1.0f);
        transform().SetLocalPosition(position + (_leftVector - position) * fraction);
    } else {
        // Zero acceleration also comes here, but gives a fraction of 0 and leaves the object in
        // place.
        const float fraction = std::clamp(deltaTime * magnitude * kForwardSlideShare, 0.0f, 1.0f);
        transform().SetLocalPosition(position + (_rightVector - position) * fraction);
    }
}

}  // namespace Tamberlo
