#pragma once

#include "ui/game/popups/EndGamePopup.h"

namespace Tamberlo::Engine {
class Image;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The end popup of a lost level: a picture of how it was lost (time out, busted, or otherwise).
class LosePopup : public EndGamePopup {
public:
    Engine::Image* failedImage = nullptr;            ///< the failure picture
    const Engine::Sprite* failedGeneric = nullptr;   ///< any other loss
    const Engine::Sprite* failedBusted = nullptr;    ///< caught by the police
    const Engine::Sprite* failedTimeOut = nullptr;   ///< out of time

    /// Chooses the failure picture of gameEndResult and starts the results and the coin run.
    void InitLosePopup();
};

}  // namespace Tamberlo
