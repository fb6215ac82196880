#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Tamberlo::Engine {
class Collider2D;
class Rigidbody2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A bridge that collapses plank by plank behind the player's vehicle: after initialFallDelay, each
/// plank in turn, fallDelay apart, becomes dynamic and drops.
class FallingBridgeController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";

    std::vector<Engine::Ref<Engine::Rigidbody2D>> bridgeParts;  ///< the planks, in falling order
    float initialFallDelay = 0.5f;                              ///< seconds of game time before the first plank's own delay
    float fallDelay = 0.2f;                                     ///< seconds of game time before each plank drops

    /// Starts a collapse sequence, as the vehicle's entry does. Sequences already running go on;
    /// a plank that is already falling stays as it is.
    void StartFalling();

    /// A vehicle collider's entry starts a collapse sequence.
    void OnTriggerEnter(Engine::Collider2D& other) override;

private:
    Engine::Routine Collapse(double startTime);
};

}  // namespace Tamberlo
