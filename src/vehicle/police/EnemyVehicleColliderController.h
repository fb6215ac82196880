#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Tamberlo::Engine {
class CapsuleCollider2D;
class Collider2D;
class Contact2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class EnemyVehicleController;

/// The police vehicle's detecting collider: a trigger until the player's vehicle enters it, which starts
/// the chase; after a short delay it turns solid, and its first touch of the player's vehicle is the bust.
class EnemyVehicleColliderController : public Engine::Behaviour {
public:
    /// Tag of the player's vehicle colliders.
    static constexpr const char* kVehicleTag = "Vehicle";
    /// Seconds of game time from the entry to the solid collider.
    static constexpr float kSolidDelay = 2.0f;
    /// The same for the third episode's police vehicle, seconds.
    static constexpr float kSolidDelayE03 = 0.5f;
    /// Offset the third episode's police vehicle gives its collider at the entry, local units.
    static constexpr glm::vec2 kOffsetE03{0.2845621f, -0.65271056f};

    Engine::Ref<EnemyVehicleController> _enemyVehicleController;  ///< the police vehicle it belongs to
    Engine::CapsuleCollider2D* _enemyCollider = nullptr;           ///< the detecting collider
    std::vector<Engine::Collider2D*> _parentColliders;            ///< the police vehicle's other colliders
    bool isE03 = false;    ///< use the third episode's collider placement and delay
    bool chasing = false;  ///< the trigger has been used
    bool busted = false;   ///< a bust has been reported from this collider

    void OnTriggerEnter(Engine::Collider2D& other) override;
    void OnContactBegin(const Engine::Contact2D& contact) override;

private:
    Engine::Routine BecomeSolid();
};

}  // namespace Tamberlo
