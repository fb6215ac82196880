/*
 * Turns the change in chassis x velocity between physics steps into a target lean and eases the
 * driver towards it. OnCreate caches the body and the driver's transform that the steps depend on.
 * Outside play nothing updates, so the first step back compares with the last one played.
 */
#include "vehicle/effects/VehicleDriverController.h"

#include <algorithm>

#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo {

void VehicleDriverController::OnCreate() {
    _rb = GetComponent<Engine::Rigidbody2D>();
    if (_driver)
        _driverTransform = &_driver->transform();
}

void VehicleDriverController::OnFixedUpdate() {
    if (!_driver || !_driverTransform || !_rb || GameController::GameStateValue() != GameState::STATE_PLAY)
        return;
    const float step = time().fixedDeltaTime();
    currentVelocityX = _rb->velocity().x;
    accel = (currentVelocityX - previousVelocityX) / step;
    previousVelocityX = currentVelocityX;

    float target = 0.0f;
    float fraction = std::clamp(step * kSteadyRate, 0.0f, 1.0f);
    if (accel > 0.0f) {
        target = kAccelerationLean;
        fraction = std::clamp(step, 0.0f, 1.0f);
    } else if (accel < 0.0f) {
        target = kDecelerationLean;
        fraction = std::clamp(step, 0.0f, 1.0f);
    }
    // With a 0.02 s step, speeding up from upright gives 0 + (12 - 0) * 0.02 = 0.24 degrees.
    _rotationZ += (target - _rotationZ) * fraction;
    _driverTransform->SetLocalEulerAngles({0.0f, 0.0f, _rotationZ});
}

}  // namespace Tamberlo
