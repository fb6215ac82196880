/*
 * Sets the smoke's emission rate from steering events. OnCreate picks a starting rate by scene and
 * looks up the vehicle controller; afterwards the presses and releases heard between OnEnable and
 * OnDisable replace that rate. A press needs no further state, while a release asks the controller
 * whether a pedal is still down.
 */
#include "vehicle/effects/VehicleExhaustController.h"

#include "core/VehicleSteeringChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/VehicleController.h"

namespace Tamberlo {

void VehicleExhaustController::OnCreate() {
    if (_exhaust)
        _exhaust->rateOverTime = VehicleController::IsInGameScene(*this) ? kGameStartRate : kMenuRate;
    if (Engine::Transform* parent = transform().parent())
        _vehicleController = parent->gameObject().GetComponent<VehicleController>();
}

void VehicleExhaustController::OnEnable() {
    if (!_vehicleSteeringChannel)
        return;
    _vehicleSteeringChannel->ButtonPressed.Add(this, &VehicleExhaustController::ButtonPressed);
    _vehicleSteeringChannel->ButtonReleased.Add(this, &VehicleExhaustController::ButtonReleased);
}

void VehicleExhaustController::OnDisable() {
    if (!_vehicleSteeringChannel)
        return;
    _vehicleSteeringChannel->ButtonPressed.Remove(this, &VehicleExhaustController::ButtonPressed);
    _vehicleSteeringChannel->ButtonReleased.Remove(this, &VehicleExhaustController::ButtonReleased);
}

void VehicleExhaustController::ButtonPressed(VehicleButtonType) {
    SetRate(_accelExhaust);
}

void VehicleExhaustController::ButtonReleased(VehicleButtonType) {
    // Letting go of one pedal while the other is down keeps the thick smoke; without a controller,
    // a release falls back to idle.
    const bool pedalHeld = _vehicleController && (_vehicleController->frontPressed || _vehicleController->backPressed);
    SetRate(pedalHeld ? _accelExhaust : _idleExhaust);
}

void VehicleExhaustController::SetRate(float rate) {
    if (!_exhaust)
        return;
    _exhaust->emissionEnabled = true;
    _exhaust->rateOverTime = rate;
}

}  // namespace Tamberlo
