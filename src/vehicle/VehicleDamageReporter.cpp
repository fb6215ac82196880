/*
 * Attached to a hazard, it turns the start of a contact with the vehicle into a force and raises
 * it on the damage channel.
 */
#include "vehicle/VehicleDamageReporter.h"

#include "core/VehicleDamageChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Contact2D.h"
#include "level/GameSpawner.h"
#include "objects/contact/Collision2DExtentions.h"

namespace Tamberlo {

float VehicleDamageReporter::GetImpactForce(const Engine::Contact2D& contact, float fixedDeltaTime) {
    return Collision2DExtentions::GetImpactForce(contact, fixedDeltaTime);
}

void VehicleDamageReporter::OnStart() {
    if (!attachToParent || !GameSpawner::Instance || !GameSpawner::Instance->_anchorLayer01)
        return;
    transform().SetParent(GameSpawner::Instance->_anchorLayer01, true);
}

// Only the beginning of a contact reports, so resting against the hazard adds no hits. An impulse
// of 10 over a 0.02 s step reports 500.
void VehicleDamageReporter::OnContactBegin(const Engine::Contact2D& contact) {
    if (!contact.collider || !contact.gameObject().CompareTag(kVehicleTag))
        return;
    if (_vehicleDamageChannel)
        _vehicleDamageChannel->RaiseEvent(GetImpactForce(contact, time().fixedDeltaTime()));
}

}  // namespace Tamberlo
