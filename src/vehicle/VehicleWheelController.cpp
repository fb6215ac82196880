/*
 * Turns the wheel's contacts with ground-tagged objects into the on-air flag of its vehicle
 * controller. The begin and end handlers feed a contact counter, and SetOnAir writes the front or
 * back flag.
 */
#include "vehicle/VehicleWheelController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "vehicle/VehicleController.h"

namespace Tamberlo {

void VehicleWheelController::OnCreate() {
    _rb = GetComponent<Engine::Rigidbody2D>();
}

void VehicleWheelController::OnUpdate() {
    if (_rb)
        angularVelocity = _rb->angularVelocity();
}

void VehicleWheelController::OnContactBegin(const Engine::Contact2D& contact) {
    if (!contact.collider || !contact.gameObject().CompareTag(VehicleController::kGroundTag))
        return;
    _ground.Begin();
    SetOnAir(false);
}

void VehicleWheelController::OnContactEnd(const Engine::Contact2D& contact) {
    // The ending contact is counted only if it is ground; the counter's answer decides whether the
    // wheel has left it.
    if (contact.collider && contact.gameObject().CompareTag(VehicleController::kGroundTag) && _ground.End())
        SetOnAir(true);
}

// The flag is written before the check is called, so the check sees the new state.
void VehicleWheelController::SetOnAir(bool onAir) {
    if (!vehicleController)
        return;
    if (frontWheel)
        vehicleController->frontWheelOnAir = onAir;
    else
        vehicleController->backWheelOnAir = onAir;
    vehicleController->CheckFlyOrUpSideDown();
}

}  // namespace Tamberlo
