/*
 * Checks the coin total shown at the end of a level, which starts without the coins just collected
 * and rises as they are handed over from the level's counter. The fixture gives each test fresh
 * settings and a label to read. The counter has to exist before Total() is called, because the
 * total takes its starting values on activation.
 */
#include "ui/game/hud/EndGameCoinHudController.h"

#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "support/TestRuntime.h"
#include "ui/game/hud/GameCoinHudController.h"
#include "ui/game/hud/HudTestRig.h"

namespace Tamberlo {
namespace {

class EndGameCoinHudControllerTest : public ::testing::Test {
protected:
    EndGameCoinHudController& Total() {
        Engine::GameObject& object = test_.CreateObject("TotalCoins");
        // Kept inactive until the label is wired, so the activation hooks find it.
        object.SetActive(false);
        label_ = &object.AddComponent<Engine::Label>();
        auto& total = object.AddComponent<EndGameCoinHudController>();
        total.coinsValueText = label_;
        object.SetActive(true);
        return total;
    }

    // Declared before the runtime, so the settings store is still installed while the scene is
    // torn down.
    Testing::HudStatics statics_;
    Testing::TestRuntime test_;
    Engine::Label* label_ = nullptr;
};

TEST_F(EndGameCoinHudControllerTest, StartsAtTheTotalBeforeTheLevelAndRisesWithTheTransfer) {
    // The amount is added to the saved coins, so passing the difference makes the total 480.
    GameSettings::SetCoins(480 - GameSettings::GetCoins());
    auto& counter = test_.Spawn<GameCoinHudController>("CoinCounter");
    counter.collectedCoinsValue = 30;

    EndGameCoinHudController& total = Total();
    EXPECT_EQ(total.collectedCoinsValue, 30);
    // The saved 480 already include the 30 of this level: 480 - 30 = 450. Six chunks of five then
    // bring it back to 480.
    EXPECT_EQ(total.totalCollectedCoinsValue, 450);
    EXPECT_EQ(label_->text(), "450");

    // The end popup's run: chunks of five from the counter into the total.
    while (counter.collectedCoinsValue > 0)
        total.AddGameCoinsToGlobalCoins(counter.TakeGameCoinsToGlobalCoins(5));
    EXPECT_EQ(total.totalCollectedCoinsValue, GameSettings::GetCoins());
    EXPECT_EQ(label_->text(), "480");
}

TEST_F(EndGameCoinHudControllerTest, WithoutACoinCounterShowsTheSavedTotal) {
    GameSettings::SetCoins(120 - GameSettings::GetCoins());
    EndGameCoinHudController& total = Total();
    EXPECT_EQ(total.collectedCoinsValue, 0);
    EXPECT_EQ(label_->text(), "120");
}

}  // namespace
}  // namespace Tamberlo
