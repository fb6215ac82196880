#pragma once

#include "shell/Popup.h"

namespace Tamberlo {

class SpriteSwapper;

/// The menu's settings: the sound and the music switch, each with an on/off icon.
class SettingsPopup : public Popup {
public:
    SpriteSwapper* _soundSpriteSwapper = nullptr;  ///< icon of the sound switch
    SpriteSwapper* _musicSpriteSwapper = nullptr;  ///< icon of the music switch

    /// Bound to the open event: the icons show the switches as they are.
    void OnPopupOpen();
    /// Bound to the sound button: flips and stores the sound switch.
    void ToggleSound();
    /// Bound to the music button: flips and stores the music switch.
    void ToggleMusic();
    /// Bound to the close button.
    void OnCloseButtonPressed();
};

}  // namespace Tamberlo
