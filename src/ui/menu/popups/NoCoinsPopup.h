#pragma once

#include "shell/Popup.h"

namespace Tamberlo {

/// Tells the player that the coins do not suffice.
class NoCoinsPopup : public Popup {
public:
    /// Bound to the open event; nothing to prepare.
    void OnPopupOpen();
    /// Bound to the close button.
    void OnCloseButtonPressed();
};

}  // namespace Tamberlo
