#pragma once

#include <vector>

#include "core/EpisodeItemType.h"
#include "shell/Popup.h"

namespace Tamberlo::Engine {
class GameObject;
class Image;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Shown when the level's cup is picked up: the cup and the episode emblem, particles revealed one
/// by one, the game in slow motion meanwhile, then it closes itself. Its waits are in real time so
/// that slow motion does not stretch them.
class CupCollectedPopup : public Popup {
public:
    /// Real seconds from the set-up to the first particle step.
    static constexpr float kIntroSeconds = 0.4f;
    /// Real seconds before each particle object is shown.
    static constexpr float kParticleStepSeconds = 0.2f;

    const Engine::Sprite* cupBronze = nullptr;  ///< the bronze cup
    const Engine::Sprite* cupSilver = nullptr;  ///< the silver cup
    const Engine::Sprite* cupGold = nullptr;    ///< the gold cup
    const Engine::Sprite* icoE01 = nullptr;     ///< emblem of E01
    const Engine::Sprite* icoE02 = nullptr;     ///< emblem of E02
    const Engine::Sprite* icoE03 = nullptr;     ///< emblem of E03
    const Engine::Sprite* icoE04 = nullptr;     ///< emblem of E04
    Engine::Image* cupImage = nullptr;          ///< shows the cup
    Engine::Image* icoImage = nullptr;          ///< shows the emblem
    std::vector<Engine::GameObject*> particles;  ///< revealed one by one, hidden at creation

    /// Shows the cup of a kind and the emblem of the game controller's episode. Throws
    /// ArgumentOutOfRangeError("type") for a kind other than the three cups, and
    /// ArgumentOutOfRangeError("currentEpisode") for an episode outside E01..E04.
    void SetEpisodeItemType(EpisodeItemType type);
    /// Starts the closing sequence: slow motion, the particles, _delay real seconds, then closed.
    void SetTimerToClose(float _delay);

    /// Base creation, then hides the particles.
    void OnCreate() override;

private:
    Engine::Routine CloseSequence(float delay);
};

}  // namespace Tamberlo
