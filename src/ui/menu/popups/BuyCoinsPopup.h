#pragma once

#include "shell/Popup.h"

namespace Tamberlo {

class SetCoinsChannel;

/// The coin shop: each button grants its authored amount of coins; no payment is involved.
class BuyCoinsPopup : public Popup {
public:
    SetCoinsChannel* _setCoinsChannel = nullptr;  ///< where the coins are granted

    /// Bound to an offer's button: raises the coin channel with the amount and plays "Purse".
    void AddCoins(int amountToAdd);
    /// Bound to the close button.
    void OnCloseButtonPressed();
};

}  // namespace Tamberlo
