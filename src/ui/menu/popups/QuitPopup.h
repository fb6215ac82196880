#pragma once

#include <functional>

#include "shell/Popup.h"

namespace Tamberlo {

/// Asks the player to confirm before the application ends.
class QuitPopup : public Popup {
public:
    std::function<void()> onQuit;  ///< ends the application; set by the opener

    /// Bound to the confirm button: closes the popup and ends the application.
    void OnQuitButtonPressed();
    /// Bound to the cancel and close buttons.
    void OnCloseButtonPressed();
};

}  // namespace Tamberlo
