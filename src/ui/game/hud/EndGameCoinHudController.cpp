/*
 * Shows a running total that starts without the level's coins and rises as
 * AddGameCoinsToGlobalCoins is called. It changes the displayed number and leaves the saved one
 * alone.
 */
#include "ui/game/hud/EndGameCoinHudController.h"

#include <string>

#include "core/GameSettings.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Label.h"
#include "ui/game/hud/GameCoinHudController.h"

namespace Tamberlo {

void EndGameCoinHudController::OnCreate() {
    const GameCoinHudController* counter = runtime().FindObjectOfType<GameCoinHudController>();
    collectedCoinsValue = counter ? counter->collectedCoinsValue : 0;
    // With 120 saved and 20 in the counter, the display starts at 100.
    totalCollectedCoinsValue = GameSettings::GetCoins() - collectedCoinsValue;
    RefreshText();
}

void EndGameCoinHudController::AddGameCoinsToGlobalCoins(int gameCoinsAmount) {
    totalCollectedCoinsValue += gameCoinsAmount;
    RefreshText();
}

void EndGameCoinHudController::RefreshText() {
    if (coinsValueText)
        coinsValueText->SetText(std::to_string(totalCollectedCoinsValue));
}

}  // namespace Tamberlo
