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

/// A trigger that takes scenery away when the player's vehicle enters it (the props under a crate,
/// a gate), and hands one released object to the route anchor so that it no longer follows its tile.
class DisableOnCollisionController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";

    std::vector<Engine::Ref<Engine::GameObject>> objectsToDisable;  ///< deactivated on entry; empty disables the whole effect
    Engine::Ref<Engine::GameObject> releasedObject;                 ///< moved under the route anchor on entry, may be unset

    /// A vehicle collider's entry deactivates the objects and releases the released object.
    void OnTriggerEnter(Engine::Collider2D& other) override;
};

}  // namespace Tamberlo
