/*
 * Hands the amount of a shop button to the coin channel and leaves closing to the base popup.
 */
#include "ui/menu/popups/BuyCoinsPopup.h"

#include "core/SetCoinsChannel.h"
#include "engine/core/Log.h"
#include "presentation/SoundManager.h"

namespace Tamberlo {

void BuyCoinsPopup::AddCoins(int amountToAdd) {
    if (_setCoinsChannel) {
        _setCoinsChannel->RaiseEvent(amountToAdd);
    } else {
        Engine::Log::Error("BuyCoinsPopup: no coin channel; the coins were not granted");
    }
    // Instance may be null; the amount has been raised by then, so only the sound is missed.
    if (SoundManager* sound = SoundManager::Instance) sound->PlaySound("Purse", false);
}

void BuyCoinsPopup::OnCloseButtonPressed() { Close(); }

}  // namespace Tamberlo
