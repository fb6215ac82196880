/*
 * Hides the listed objects at creation and shows them when a vehicle collider enters; nothing here
 * hides them again, so the effect is not undone when the vehicle leaves.
 */
#include "objects/contact/EnableOnCollisionController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace Tamberlo {

void EnableOnCollisionController::OnCreate() {
    for (const auto& object : objectsToEnable)
        if (Engine::GameObject* target = object.get()) target->SetActive(false);
}

void EnableOnCollisionController::OnTriggerEnter(Engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(kVehicleTag)) return;
    for (const auto& object : objectsToEnable)
        if (Engine::GameObject* target = object.get()) target->SetActive(true);
}

}  // namespace Tamberlo
