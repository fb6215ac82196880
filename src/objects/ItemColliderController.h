#pragma once

#include <string_view>

#include "core/EventList.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Collider2D;
class Contact2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The touched part of a collectable: tells its listeners when the player's vehicle touches it, and
/// lets police vehicles pass through it.
class ItemColliderController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";
    /// Tag of police vehicles.
    static constexpr std::string_view kEnemyTag = "Enemy";

    /// Raised when a vehicle collider touches the item or enters its trigger.
    EventList<> OnItemCollided;

    /// A vehicle collects; a police vehicle stops colliding with the item for good.
    void OnContactBegin(const Engine::Contact2D& contact) override;
    /// A vehicle collects; a police vehicle stops meeting the item's collider for good.
    void OnTriggerEnter(Engine::Collider2D& other) override;

private:
    void IgnoreOwnColliders(Engine::Collider2D& enemy);
};

}  // namespace Tamberlo
