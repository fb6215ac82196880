#pragma once

#include "shell/Popup.h"

namespace Tamberlo {

class SpriteSwapper;

/// Shown while the game is paused (and frozen): back into play, out to the menu, and the sound and
/// music switches.
class PausePopup : public Popup {
public:
    SpriteSwapper* _soundSpriteSwapper = nullptr;  ///< on/off icon of the sound switch
    SpriteSwapper* _musicSpriteSwapper = nullptr;  ///< on/off icon of the music switch

    /// Bound to onOpen: the switch icons show the stored switches.
    void OnPopupOpen();
    /// Flips the sound switch through the sound manager.
    void ToggleSound();
    /// Flips the music switch through the sound manager.
    void ToggleMusic();
    /// Play: the director restores the time scale, the popup closes and the game resumes.
    void OnPlayButtonPressed();
    /// Menu: the director restores the time scale, the popup closes and the game leaves to the menu.
    void OnMenuButtonPressed();
};

}  // namespace Tamberlo
