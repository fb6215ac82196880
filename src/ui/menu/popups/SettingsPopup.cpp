#include "ui/menu/popups/SettingsPopup.h"

#include "core/GameSettings.h"
#include "presentation/SoundManager.h"
#include "presentation/SpriteSwapper.h"

namespace Tamberlo {

void SettingsPopup::OnPopupOpen() {
    if (_soundSpriteSwapper) _soundSpriteSwapper->SetEnabled(GameSettings::SoundEnabled());
    if (_musicSpriteSwapper) _musicSpriteSwapper->SetEnabled(GameSettings::MusicEnabled());
}

// Without a sound manager the switches are still the player's to set: they are flipped and stored
// directly, so the choice holds once the sound comes up.
void SettingsPopup::ToggleSound() {
    if (SoundManager* sound = SoundManager::Instance) {
        sound->ToggleSound();
    } else {
        GameSettings::SetSoundEnabled(!GameSettings::SoundEnabled());
    }
}

void SettingsPopup::ToggleMusic() {
    if (SoundManager* sound = SoundManager::Instance) {
        sound->ToggleMusic();
    } else {
        GameSettings::SetMusicEnabled(!GameSettings::MusicEnabled());
    }
}

void SettingsPopup::OnCloseButtonPressed() { Close(); }

}  // namespace Tamberlo
