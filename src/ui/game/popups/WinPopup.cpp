/*
 * Settles which stars are greyed from the level's result before the inherited sequence starts.
 */
#include "ui/game/popups/WinPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "shell/GameScene.h"

namespace Tamberlo {

void WinPopup::InitWinPopup() {
    SetStars(gameEndResult.stars);
    StartSequence();
}

void WinPopup::DisableStar(Engine::Image* star, const Engine::Sprite* sprite, Engine::GameObject* particles,
                           Engine::GameObject* whiteParticles) {
    if (star) star->SetSprite(sprite);
    if (particles) particles->SetActive(false);
    if (whiteParticles) whiteParticles->SetActive(false);
}

void WinPopup::SetStars(int stars) {
    if (stars < 0 || stars > 3) return;
    // The tests are cumulative: 1 star greys star2 and star3, 3 stars grey none. Nothing here
    // restores a star, so a later call with a higher number does not bring one back.
    if (stars < 1) DisableStar(star1, disabledStar02Sprite, star1Particles, star1WhiteParticles);
    if (stars < 2) DisableStar(star2, disabledStar01Sprite, star2Particles, star2WhiteParticles);
    if (stars < 3) DisableStar(star3, disabledStar02Sprite, star3Particles, star3WhiteParticles);
}

void WinPopup::OnNextButtonPressed() {
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.get())) scene->GoToNextLevel();
    Close();
}

}  // namespace Tamberlo
