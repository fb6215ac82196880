#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Collider2D;
class Rigidbody2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Holds a body still until the player's vehicle enters the object's trigger, then lets it fall and
/// react to forces (a rock over the road, a loose log). A freed body goes under the route anchor,
/// so that it no longer follows its tile.
class DynamicRigidbodyOnCollisionController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";

    Engine::Ref<Engine::Rigidbody2D> _rb;  ///< the body held, made static at creation

    /// Makes the body static.
    void OnCreate() override;
    /// A vehicle collider's entry makes the body dynamic and moves its node under the route anchor.
    void OnTriggerEnter(Engine::Collider2D& other) override;
};

}  // namespace Tamberlo
