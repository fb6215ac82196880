#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Collider2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class VoidEventChannel;

/// A trigger zone that raises a channel each time the player's vehicle enters it during play; the
/// game scene's boost and flip tutorials are shown this way.
class VoidInvokeOnCollisionController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";

    VoidEventChannel* _voidEventChannel = nullptr;  ///< raised on entry, when it has listeners

    /// A vehicle collider's entry while the game state is STATE_PLAY raises the channel.
    void OnTriggerEnter(Engine::Collider2D& other) override;
};

}  // namespace Tamberlo
