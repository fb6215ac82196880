/*
 * Each physics step compares the watched wheel's spin with the chassis speed and switches the dirt
 * emitters between full rate and zero. OnCreate has to run first, because it finds the controller
 * and both bodies; without them the steps change nothing. Show and Hide set the _shown flag
 * together with the emission rate, so the two agree.
 */
#include "vehicle/effects/VehicleDirtController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleWheelController.h"

namespace Tamberlo {

void VehicleDirtController::OnCreate() {
    if (Engine::Transform* parent = transform().parent()) {
        _vehicleController = parent->gameObject().GetComponent<VehicleController>();
        _rb = parent->gameObject().GetComponent<Engine::Rigidbody2D>();
    }
    if (_vehicleWheelController)
        _wheelRb = _vehicleWheelController->GetComponent<Engine::Rigidbody2D>();
    SetRate(0.0f);
    _shown = false;
}

void VehicleDirtController::OnFixedUpdate() {
    if (!_vehicleController || !_rb || !_wheelRb)
        return;
    if (_vehicleController->fly ||
        (_vehicleController->frontWheelOnAir && _vehicleController->backWheelOnAir)) {
        Hide();
        return;
    }
    const float spin = _wheelRb->angularVelocity();
    const float speed = _rb->velocity().x;
    // Zero counts as positive on both sides.
    const bool opposite = (spin >= 0.0f) != (speed >= 0.0f);
    // Rolling at 4 m/s with a spin of -400 counts as opposite, so the limit is 1000 and no dirt
    // flies; a spin of +400 passes its limit of 300.
    const float limit = opposite ? kForwardSpinLimit : kBackwardSpinLimit;
    if (std::fabs(spin) > limit && std::fabs(speed) < kStandingSpeed)
        Show();
    else
        Hide();
}

void VehicleDirtController::Show() {
    _shown = true;
    SetRate(kDirtRate);
}

void VehicleDirtController::Hide() {
    _shown = false;
    SetRate(0.0f);
}

void VehicleDirtController::SetRate(float rate) {
    for (Engine::ParticleSystem* particles : dirtParticles)
        if (particles)
            particles->rateOverTime = rate;
}

}  // namespace Tamberlo
