#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The saved-coins total inside the win and lose popups. It starts at the total as it was before
/// the level (the level's coins are banked already, but the in-game counter still holds them) and
/// grows as the end popup moves the counter's coins over.
class EndGameCoinHudController : public Engine::Behaviour {
public:
    Engine::Label* coinsValueText = nullptr;  ///< shows totalCollectedCoinsValue
    int totalCollectedCoinsValue = 0;         ///< the saved-coins total as displayed
    int collectedCoinsValue = 0;              ///< the in-game counter's coins, copied at creation

    /// Copies the scene's coin counter (0 coins when there is none) and shows the saved total less them.
    void OnCreate() override;
    /// Adds coins moved over from the in-game counter and refreshes the label.
    void AddGameCoinsToGlobalCoins(int gameCoinsAmount);

private:
    void RefreshText();
};

}  // namespace Tamberlo
