#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Collider2D;
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Keeps objects hidden until the player's vehicle enters its trigger, then shows them (a rocket
/// that launches as the vehicle passes).
class EnableOnCollisionController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";

    std::vector<Engine::Ref<Engine::GameObject>> objectsToEnable;  ///< hidden at creation, shown on entry

    /// Deactivates every object of objectsToEnable.
    void OnCreate() override;
    /// A vehicle collider's entry activates them all.
    void OnTriggerEnter(Engine::Collider2D& other) override;
};

}  // namespace Tamberlo
