#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Contact2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class VehicleDamageChannel;

/// Sits on a hazard of the level and reports how hard the player's vehicle hits it.
class VehicleDamageReporter : public Engine::Behaviour {
public:
    /// Tag carried by every collider of the player's vehicle.
    static constexpr const char* kVehicleTag = "Vehicle";

    VehicleDamageChannel* _vehicleDamageChannel = nullptr;  ///< where hits are reported, in newtons
    bool attachToParent = true;  ///< move under the route layer's anchor once a level spawner exists

    /// The impact force of a contact: its normal impulses summed, divided by the physics step, newtons.
    static float GetImpactForce(const Engine::Contact2D& contact, float fixedDeltaTime);

    /// Moves the hazard under the route layer's anchor when asked to and a level spawner exists.
    void OnStart() override;
    void OnContactBegin(const Engine::Contact2D& contact) override;
};

}  // namespace Tamberlo
