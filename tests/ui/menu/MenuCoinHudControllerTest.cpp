/*
 * Checks the coin counter of the menu, which stores a change at once and then counts its label
 * towards the new total. Tests build a counter, raise a change on the coins channel and compare
 * the store, the label and the animator's "Collected" flag as frames pass. That flag stays true
 * while a count is running. The expected totals of tests that store no amount rest on a starting
 * balance of 500.
 */
#include "ui/menu/MenuCoinHudController.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/SetCoinsChannel.h"
#include "engine/ui/Label.h"
#include "ui/menu/MenuTestRig.h"

namespace Tamberlo::Testing {
namespace {

using ::testing::ElementsAreArray;

class MenuCoinHudControllerTest : public MenuTestRig {
protected:
    // The label, channel and animator are assigned while the object is inactive. The step at the
    // end runs the first frame, which puts the stored total on the label, so an amount has to be
    // stored before this is called.
    MenuCoinHudController& Counter() {
        Engine::GameObject& object = Inactive("Coins");
        auto& hud = object.AddComponent<MenuCoinHudController>();
        hud.coinValue = &object.AddComponent<Engine::Label>();
        hud._setCoinsChannel = channels.setCoins;
        auto controller = std::make_shared<Engine::AnimatorController>();
        controller->AddBool("Collected");
        // The state needs no clip, because the tests read the flag itself and not an animation.
        controller->AddState("Idle", nullptr);
        hud.coinsAnimator = &object.AddComponent<Engine::Animator>();
        hud.coinsAnimator->SetController(controller);
        object.SetActive(true);
        t.Step();
        return hud;
    }

    /// Each text the display shows, in order, from now until the count has settled.
    std::vector<std::string> Shown(const MenuCoinHudController& hud) {
        // Starts from the text already on the label and adds only changes. Called right after an
        // event it begins with the first step, 510 for a rise of 100 from 500, since that step is
        // shown without waiting for a frame.
        std::vector<std::string> shown{hud.coinValue->text()};
        for (int frame = 0; frame < 60; ++frame) {
            t.Step();
            if (hud.coinValue->text() != shown.back()) shown.push_back(hud.coinValue->text());
        }
        return shown;
    }
};

TEST_F(MenuCoinHudControllerTest, TheFirstFrameShowsTheStoredTotal) {
    store.SetInt("_KEY_COINS_AMOUNT_", 1234);
    const MenuCoinHudController& hud = Counter();
    EXPECT_EQ(hud.coinValue->text(), "1234");
}

struct CountCase {
    const char* name;
    int start;
    int change;
    std::vector<std::string> shown;
};

class MenuCoinCountTest : public MenuCoinHudControllerTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MenuCoinCountTest, StoresTheChangeAtOnceThenCountsInTenStepsAndSettlesOnTheTotal) {
    const CountCase& c = GetParam();
    store.SetInt("_KEY_COINS_AMOUNT_", c.start);
    MenuCoinHudController& hud = Counter();
    channels.setCoins->RaiseEvent(c.change);
    EXPECT_EQ(store.GetInt("_KEY_COINS_AMOUNT_", 0), c.start + c.change) << "stored before any step is shown";
    EXPECT_TRUE(hud.coinsAnimator->GetBool("Collected"));
    EXPECT_THAT(Shown(hud), ElementsAreArray(c.shown));
    EXPECT_FALSE(hud.coinsAnimator->GetBool("Collected"));
}

// Builds ten equal steps and adds the true total only if the tenth missed it. Ten steps of 3 from
// 500 end at 530, so 525 follows; ten steps of 10 end exactly on 600 and nothing is added.
std::vector<std::string> Steps(int from, int chunk, int finalValue) {
    std::vector<std::string> steps;
    for (int i = 1; i <= 10; ++i) steps.push_back(std::to_string(from + chunk * i));
    if (steps.back() != std::to_string(finalValue)) steps.push_back(std::to_string(finalValue));
    return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, MenuCoinCountTest,
    ::testing::Values(CountCase{"HundredInStepsOfTen", 500, 100, Steps(500, 10, 600)},
                      CountCase{"IncreaseOvershootsThenSettles", 500, 25, Steps(500, 3, 525)},
                      CountCase{"PurchaseStopsShortThenSettles", 500, -125, Steps(500, -12, 375)},
                      CountCase{"ZeroShowsTheSameTotal", 500, 0, {"500"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuCoinHudControllerTest, CountingTakesHalfASecondOfGameTime) {
    MenuCoinHudController& hud = Counter();
    channels.setCoins->RaiseEvent(100);
    // The flag is still set at 0.4 s and cleared by 0.55 s, which brackets the half second.
    t.StepSeconds(0.4f);
    EXPECT_TRUE(hud.coinsAnimator->GetBool("Collected"));
    t.StepSeconds(0.15f);
    EXPECT_FALSE(hud.coinsAnimator->GetBool("Collected"));
    EXPECT_EQ(hud.coinValue->text(), "600");
}

TEST_F(MenuCoinHudControllerTest, TwoChangesSideBySideSettleOnTheStoredTotal) {
    MenuCoinHudController& hud = Counter();
    channels.setCoins->RaiseEvent(100);
    // The second change arrives while the first is still counting. The label has to end on 500 +
    // 100 - 300 = 300, whichever count finishes last.
    t.StepSeconds(0.2f);
    channels.setCoins->RaiseEvent(-300);
    t.StepSeconds(1.0f);
    EXPECT_EQ(store.GetInt("_KEY_COINS_AMOUNT_", 0), 300);
    EXPECT_EQ(hud.coinValue->text(), "300");
}

TEST_F(MenuCoinHudControllerTest, ADisabledCounterNoLongerTakesChanges) {
    MenuCoinHudController& hud = Counter();
    hud.SetEnabled(false);
    channels.setCoins->RaiseEvent(100);
    // An untouched balance reads 500 here, while an accepted change would have stored 600.
    EXPECT_EQ(store.GetInt("_KEY_COINS_AMOUNT_", 500), 500);
}

}  // namespace
}  // namespace Tamberlo::Testing
