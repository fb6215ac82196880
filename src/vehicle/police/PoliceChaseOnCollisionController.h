#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Tamberlo::Engine {
class Collider2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class EnemyVehicleController;

/// A trigger zone of the route that starts a police chase, after its delay, when the player's vehicle
/// passes. It acts once per level.
class PoliceChaseOnCollisionController : public Engine::Behaviour {
public:
    /// Tag of the player's vehicle colliders.
    static constexpr const char* kVehicleTag = "Vehicle";

    /// The police vehicle to start; when unset, the police vehicle nearest to the zone as it is entered.
    Engine::Ref<EnemyVehicleController> _enemyVehicleController;
    float _chaseDelay = 0.0f;  ///< seconds of game time from the entry to the start of the chase
    bool _chasing = false;     ///< this zone has started its chase

    void OnTriggerEnter(Engine::Collider2D& other) override;

private:
    Engine::Routine StartChaseAfterDelay();
    EnemyVehicleController* NearestPolice() const;
};

}  // namespace Tamberlo
