/*
 * Picks one of three failure pictures, testing time out before busted, then starts the shared end
 * sequence; gameEndResult must already be set.
 */
#include "ui/game/popups/LosePopup.h"

#include "engine/ui/Image.h"

namespace Tamberlo {

void LosePopup::InitLosePopup() {
    if (failedImage) {
        if (gameEndResult.IsTimeOutFailed()) {
            failedImage->SetSprite(failedTimeOut);
        } else if (gameEndResult.IsBustedFailed()) {
            failedImage->SetSprite(failedBusted);
        } else {
            failedImage->SetSprite(failedGeneric);
        }
    }
    StartSequence();
}

}  // namespace Tamberlo
