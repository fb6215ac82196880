/*
 * Shows the sound and music settings on opening, forwards toggles to the sound manager, and ends
 * the pause by resuming or going to the menu.
 */
#include "ui/game/popups/PausePopup.h"

#include "core/GameController.h"
#include "core/GameSettings.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteSwapper.h"
#include "shell/GameScene.h"

namespace Tamberlo {

void PausePopup::OnPopupOpen() {
    if (_soundSpriteSwapper) _soundSpriteSwapper->SetEnabled(GameSettings::SoundEnabled());
    if (_musicSpriteSwapper) _musicSpriteSwapper->SetEnabled(GameSettings::MusicEnabled());
}

void PausePopup::ToggleSound() {
    if (SoundManager::Instance) SoundManager::Instance->ToggleSound();
}

void PausePopup::ToggleMusic() {
    if (SoundManager::Instance) SoundManager::Instance->ToggleMusic();
}

void PausePopup::OnPlayButtonPressed() {
    // If the parent is not a GameScene this step is skipped, but the popup still closes and the
    // game resumes.
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.get())) scene->ClosePausePopup();
    Close();
    if (GameController::Instance) GameController::Instance->ResumeGame();
}

void PausePopup::OnMenuButtonPressed() {
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.get())) scene->ClosePausePopup();
    Close();
    // Comes after Close and uses only the static controller, no member of the popup.
    if (GameController::Instance) GameController::Instance->GoToMenu();
}

}  // namespace Tamberlo
