/*
 * Runs a delivery load: its recurring sound and its loss on touching the ground. Game state
 * changes switch the sound on and off, and OnUpdate times it with a newly drawn interval after
 * each one. The contact reporter calls CollidedEvent, which swaps the intact look for the damaged
 * one and raises the failed ending once.
 */
#include "vehicle/cargo/TransportableController.h"

#include "core/GameController.h"
#include "core/GameEndedChannel.h"
#include "core/GameStateChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "objects/ObjectSounds.h"
#include "objects/contact/Collision2DReporter.h"

namespace Tamberlo {

namespace {

// Silent when there is no current ObjectSounds.
void PlayOink() {
    if (ObjectSounds* sounds = ObjectSounds::Current())
        sounds->PlaySound(TransportableController::kOinkSound, false);
}

}  // namespace

// Draws an interval between 3 and 7 seconds, 5 plus or minus 2.
float TransportableController::NextOinkThreshold() {
    return kOinkSeconds + runtime().random().Range(-kOinkSpread, kOinkSpread);
}

void TransportableController::OnCreate() {
    if (Engine::GameObject* intact = deliveryItem.get())
        intact->SetActive(true);
    if (Engine::GameObject* damaged = deliveryItemDamaged.get())
        damaged->SetActive(false);
    playOinkDeltaThreshold = NextOinkThreshold();
}

void TransportableController::OnEnable() {
    if (auto* reporter = GetComponentInChildren<Collision2DReporter>()) {
        // The reporter may outlive this behaviour; a handler left behind must not reach a dead one.
        Engine::Ref<TransportableController> self(this);
        reporter->collidedEvent = [self](const std::string& colliderTag) {
            if (TransportableController* load = self.get())
                load->CollidedEvent(colliderTag);
        };
    }
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Add(this, &TransportableController::GameStateChanged);
}

// Undoes the channel subscription of OnEnable. The reporter's handler stays in place and relies on
// its reference to the load.
void TransportableController::OnDisable() {
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Remove(this, &TransportableController::GameStateChanged);
}

void TransportableController::GameStateChanged(GameState currentGameState, GameState /*previousGameState*/) {
    // Entering play sounds at once but leaves the running interval as it is, so the next sound may
    // follow sooner than a full interval. States other than these two leave the switch unchanged.
    if (currentGameState == GameState::STATE_PLAY) {
        PlayOink();
        _playOink = true;
    } else if (currentGameState == GameState::STATE_ENDED) {
        _playOink = false;
    }
}

void TransportableController::OnUpdate() {
    if (!_playOink)
        return;
    playOinkDelta += time().deltaTime();
    if (playOinkDelta > playOinkDeltaThreshold) {
        playOinkDelta = 0.0f;
        playOinkDeltaThreshold = NextOinkThreshold();
        PlayOink();
    }
}

void TransportableController::CollidedEvent(const std::string& colliderTag) {
    if (GameController::GameStateValue() != GameState::STATE_PLAY || _reported || colliderTag != kGroundTag)
        return;
    // Set before the event is raised, so further ground contacts, even ones arriving during its
    // handlers, do not report the loss again.
    _reported = true;
    Engine::GameObject* intact = deliveryItem.get();
    Engine::GameObject* damaged = deliveryItemDamaged.get();
    // The damaged look takes over the place the intact one has reached. The values are local, so
    // the two coincide only if their parents' frames do.
    if (intact && damaged) {
        damaged->transform().SetLocalPosition(intact->transform().localPosition());
        damaged->transform().SetLocalRotation(intact->transform().localRotation());
    }
    if (intact)
        intact->SetActive(false);
    if (damaged)
        damaged->SetActive(true);
    if (_gameEndedChannel)
        _gameEndedChannel->RaiseEvent(GameEndedStatus::FAILED_UNDELIVERED);
}

}  // namespace Tamberlo
