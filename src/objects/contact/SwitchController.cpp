/*
 * Sets a lever to a fixed angle when a vehicle collider enters the trigger.
 */
#include "objects/contact/SwitchController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

namespace Tamberlo {

void SwitchController::OnTriggerEnter(Engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(kVehicleTag)) return;
    // The angle is absolute, so further entries leave the lever where it is.
    if (Engine::GameObject* lever = leverTransform.get())
        lever->transform().SetLocalEulerAngles({0.0f, 0.0f, kThrownAngle});
}

}  // namespace Tamberlo
