/*
 * Presents a collected cup and then closes itself after a timed sequence. SetEpisodeItemType fills
 * the two images, and SetTimerToClose starts a routine that slows the game, reveals the particles
 * in list order, restores the speed and closes the popup.
 */
#include "ui/game/popups/CupCollectedPopup.h"

#include "core/GameController.h"
#include "core/GameState.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Wait.h"
#include "engine/ui/Image.h"

namespace Tamberlo {

void CupCollectedPopup::OnCreate() {
    Popup::OnCreate();
    for (Engine::GameObject* particle : particles)
        if (particle) particle->SetActive(false);
}

void CupCollectedPopup::SetEpisodeItemType(EpisodeItemType type) {
    const Engine::Sprite* cup = nullptr;
    switch (type) {
        case EpisodeItemType::CUP_BRONZE: cup = cupBronze; break;
        case EpisodeItemType::CUP_SILVER: cup = cupSilver; break;
        case EpisodeItemType::CUP_GOLD: cup = cupGold; break;
        default: throw Engine::ArgumentOutOfRangeError("type");
    }
    // The cup is set before the episode is checked, so a throw for the episode leaves the new cup
    // in place.
    if (cupImage) cupImage->SetSprite(cup);

    // Without a game controller the episode is UNDEFINED, which matches no case below and throws.
    const GameEpisode episode = GameController::Instance ? GameController::Instance->currentEpisode : GameEpisode::UNDEFINED;
    const Engine::Sprite* emblem = nullptr;
    switch (episode) {
        case GameEpisode::E01: emblem = icoE01; break;
        case GameEpisode::E02: emblem = icoE02; break;
        case GameEpisode::E03: emblem = icoE03; break;
        case GameEpisode::E04: emblem = icoE04; break;
        default: throw Engine::ArgumentOutOfRangeError("currentEpisode");
    }
    if (icoImage) icoImage->SetSprite(emblem);
}

void CupCollectedPopup::SetTimerToClose(float _delay) { StartRoutine(CloseSequence(_delay)); }

// The popup stays up for 0.4 s plus 0.2 s per list entry plus the delay: five particles and a
// delay of 1 give 2.4 s.
Engine::Routine CupCollectedPopup::CloseSequence(float delay) {
    if (GameController::Instance) GameController::Instance->SetSlowMotionOn();
    co_await Engine::Wait::Realtime(kIntroSeconds);
    // The loop suspends between entries, so it walks a copy that later changes to the member list
    // cannot invalidate.
    const std::vector<Engine::GameObject*> shown = particles;
    for (Engine::GameObject* particle : shown) {
        // The wait precedes the null check, so an empty entry still takes its 0.2 s.
        co_await Engine::Wait::Realtime(kParticleStepSeconds);
        if (particle) particle->SetActive(true);
    }
    co_await Engine::Wait::Realtime(delay);
    // Looked up again because the controller may have changed during the waits.
    if (GameController::Instance) {
        GameController::Instance->SetSlowMotionOff();
        // Leaving slow motion must not unfreeze a game that was paused meanwhile.
        if (GameController::GameStateValue() == GameState::STATE_PAUSED) runtime().time().SetTimeScale(0.0f);
    }
    Close();
}

}  // namespace Tamberlo
