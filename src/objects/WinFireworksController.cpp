/*
 * Waits for a PASSED report on the game-ended channel, then runs a routine that activates the
 * fireworks in turn, with one sound at the start and another at the end.
 */
#include "objects/WinFireworksController.h"

#include "core/GameEndedChannel.h"
#include "engine/core/GameObject.h"
#include "objects/ObjectSounds.h"

namespace Tamberlo {

namespace {
void PlayFireworksSound() {
    if (ObjectSounds* sounds = ObjectSounds::Current()) sounds->PlaySound(ObjectSounds::kFireworks, false);
}
}  // namespace

void WinFireworksController::OnEnable() {
    if (_gameEndedChannel) _gameEndedChannel->GameEnded.Add(this, &WinFireworksController::GameEnded);
}

void WinFireworksController::OnDisable() {
    if (_gameEndedChannel) _gameEndedChannel->GameEnded.Remove(this, &WinFireworksController::GameEnded);
}

void WinFireworksController::GameEnded(GameEndedStatus status) {
    if (status != GameEndedStatus::PASSED || _fireworksShown) return;
    // Set before the routine starts, so that a second PASSED report cannot start another
    // celebration.
    _fireworksShown = true;
    StartRoutine(ShowFireworks());
}

Engine::Routine WinFireworksController::ShowFireworks() {
    PlayFireworksSound();
    for (std::size_t i = 0; i < fireworkObjects.size(); ++i) {
        if (auto* firework = fireworkObjects[i].get()) firework->SetActive(true);
        co_await fireworkWait_;
    }
    // Adds to the wait after the last firework: three fireworks at 0.3 s appear at about 0, 0.3
    // and 0.6 s, and the second sound comes at 1.2 s.
    co_await fireworkWait_;
    PlayFireworksSound();
}

}  // namespace Tamberlo
