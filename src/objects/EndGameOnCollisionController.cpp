/*
 * Reports the zone's status the first time a vehicle collider enters during play, either at once
 * or from a routine that waits first.
 */
#include "objects/EndGameOnCollisionController.h"

#include "core/GameController.h"
#include "core/GameEndedChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Wait.h"
#include "engine/physics/Collider2D.h"

namespace Tamberlo {

void EndGameOnCollisionController::OnTriggerEnter(Engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(kVehicleTag)) return;
    // An entry outside play leaves _entered unset, so the zone can still fire later.
    if (GameController::GameStateValue() != GameState::STATE_PLAY || _entered) return;
    // Set before the wait, so another vehicle collider entering meanwhile starts no second report.
    _entered = true;
    if (delayed)
        StartRoutine(RaiseEndLevelEventDelayed());
    else
        RaiseEndLevelEvent();
}

Engine::Routine EndGameOnCollisionController::RaiseEndLevelEventDelayed() {
    co_await Engine::Wait::Seconds(delayTime);
    RaiseEndLevelEvent();
}

void EndGameOnCollisionController::RaiseEndLevelEvent() {
    if (gameEndedChannel && !gameEndedChannel->GameEnded.IsEmpty()) gameEndedChannel->RaiseEvent(status);
}

}  // namespace Tamberlo
