/*
 * Turns a vehicle collider's entry into an event on a channel, but only while the game is in play.
 */
#include "objects/contact/VoidInvokeOnCollisionController.h"

#include "core/GameController.h"
#include "core/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace Tamberlo {

void VoidInvokeOnCollisionController::OnTriggerEnter(Engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(kVehicleTag)) return;
    if (GameController::GameStateValue() != GameState::STATE_PLAY) return;
    // No earlier entry is remembered, so listeners must cope with repeated events.
    if (_voidEventChannel && !_voidEventChannel->OnEventRaised.IsEmpty()) _voidEventChannel->RaiseEvent();
}

}  // namespace Tamberlo
