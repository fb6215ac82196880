/*
 * Passes a wheel's ground contacts on to its car, with the same ground test for beginnings and
 * endings.
 */
#include "sandbox/WheelController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Contact2D.h"
#include "sandbox/CarController.h"

namespace Tamberlo {

namespace {

// The collider is tested first, so a contact without one is rejected before its object is asked
// for.
bool IsGround(const Engine::Contact2D& contact) {
    return contact.collider && contact.gameObject().CompareTag(CarController::kGroundTag);
}

}  // namespace

void WheelController::OnContactBegin(const Engine::Contact2D& contact) {
    if (carController && IsGround(contact))
        carController->WheelContactBegan(frontWheel);
}

void WheelController::OnContactEnd(const Engine::Contact2D& contact) {
    if (carController && IsGround(contact))
        carController->WheelContactEnded(frontWheel);
}

}  // namespace Tamberlo
