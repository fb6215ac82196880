#pragma once

#include <string_view>

#include "shell/Popup.h"

namespace Tamberlo::Engine {
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Shows the bonus the player was given, one of three panels chosen by GameSettings.FIRST_BONUS and
/// GameSettings.SECOND_BONUS.
class UnlockBonusesPopup : public Popup {
public:
    /// Start of the log line naming the two flags.
    static constexpr std::string_view kLogPrefix = "[KELMOR:Bonus] GameSettings.FIRST_BONUS->";
    /// Middle of that line.
    static constexpr std::string_view kLogMiddle = " | GameSettings.SECOND_BONUS->";

    Engine::GameObject* _vehicleBonus = nullptr;  ///< panel of the first bonus alone
    Engine::GameObject* _episodeBonus = nullptr;  ///< panel of the second bonus alone
    Engine::GameObject* _fullBonus = nullptr;     ///< panel of both bonuses

    /// Base creation, then shows the panel of the two flags.
    void OnCreate() override;
    /// Bound to the open event; nothing to prepare.
    void OnPopupOpen();
    /// Bound to the close button.
    void OnCloseButtonPressed();
};

}  // namespace Tamberlo
