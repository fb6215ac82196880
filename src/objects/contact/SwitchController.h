#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Collider2D;
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A lever by the road that the player's vehicle throws as it passes through the switch's trigger.
class SwitchController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";
    /// The lever's local rotation about z once thrown, degrees (clockwise, towards the direction of travel).
    static constexpr float kThrownAngle = -45.0f;

    Engine::Ref<Engine::GameObject> leverTransform;  ///< the lever's node, turned about its own origin

    /// A vehicle collider's entry sets the lever's local rotation to (0, 0, kThrownAngle).
    void OnTriggerEnter(Engine::Collider2D& other) override;
};

}  // namespace Tamberlo
