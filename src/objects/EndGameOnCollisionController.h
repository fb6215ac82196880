#pragma once

#include <string_view>

#include "core/GameEndedStatus.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Tamberlo::Engine {
class Collider2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class GameEndedChannel;

/// A trigger zone (the finish line, water, a pit) that ends the level with its outcome when the
/// player's vehicle enters it during play. Fires at most once.
class EndGameOnCollisionController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";

    GameEndedStatus status = GameEndedStatus::PASSED;  ///< the outcome this zone reports
    bool delayed = false;                              ///< report after delayTime instead of at once
    float delayTime = 0.0f;                            ///< the delay, seconds of game time
    GameEndedChannel* gameEndedChannel = nullptr;      ///< where the outcome is reported
    bool _entered = false;                             ///< the zone has fired

    /// Reports status on the game-ended channel when it has listeners.
    void RaiseEndLevelEvent();

    /// Fires on the first vehicle entry while the game is in play.
    void OnTriggerEnter(Engine::Collider2D& other) override;

private:
    Engine::Routine RaiseEndLevelEventDelayed();
};

}  // namespace Tamberlo
