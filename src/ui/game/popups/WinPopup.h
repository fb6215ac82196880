#pragma once

#include "ui/game/popups/EndGamePopup.h"

namespace Tamberlo::Engine {
class GameObject;
class Image;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The end popup of a won level: its stars (unearned ones grey without their particles) and a next
/// button besides replay and menu.
class WinPopup : public EndGamePopup {
public:
    Engine::Image* star1 = nullptr;  ///< the first star
    Engine::Image* star2 = nullptr;  ///< the second star
    Engine::Image* star3 = nullptr;  ///< the third star
    Engine::GameObject* star1Particles = nullptr;       ///< the first star's coloured particle effect
    Engine::GameObject* star1WhiteParticles = nullptr;  ///< the first star's white particle effect
    Engine::GameObject* star2Particles = nullptr;       ///< the second star's coloured particle effect
    Engine::GameObject* star2WhiteParticles = nullptr;  ///< the second star's white particle effect
    Engine::GameObject* star3Particles = nullptr;       ///< the third star's coloured particle effect
    Engine::GameObject* star3WhiteParticles = nullptr;  ///< the third star's white particle effect
    const Engine::Sprite* disabledStar01Sprite = nullptr;  ///< grey star used for star2
    const Engine::Sprite* disabledStar02Sprite = nullptr;  ///< grey star used for star1 and star3

    /// Shows the stars of gameEndResult and starts the results and the coin run.
    void InitWinPopup();
    /// Greys the stars above the number earned (0 to 3); any other number changes nothing.
    void SetStars(int stars);
    /// Next: the game-scene director goes to the next level, then the popup closes.
    void OnNextButtonPressed();

private:
    void DisableStar(Engine::Image* star, const Engine::Sprite* sprite, Engine::GameObject* particles,
                     Engine::GameObject* whiteParticles);
};

}  // namespace Tamberlo
