/*
 * Tests the overlay that tallies a level's events, runs a clock and writes both as nine text
 * lines. The fixture installs it in a bare test scene, raises events on the shared channels or
 * steps time, and then reads its lines, its fields or the recorded draw commands. Stepping
 * matters: the totals of coins, trophies and breakables stay 0 until a short delay has passed, so
 * tests that step no time expect zeros there. The last test plays a real level and compares the
 * overlay with the level's objects, its task tally and its timer.
 */
#include "editor/ShowLevelParams.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "core/GameTimerController.h"
#include "core/LevelTask.h"
#include "core/LevelTasksController.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/UiSystem.h"
#include "objects/CollectableController.h"
#include "objects/damage/DamageableObjectController.h"
#include "support/GameHarness.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Editor {
namespace {

using ::testing::ElementsAre;
using Testing::GameHarness;
using Testing::TestRuntime;

class ShowLevelParamsTest : public ::testing::Test {
protected:
    // The channels are created in the runtime's asset store, so test_ has to exist before
    // channels_.
    ShowLevelParamsTest() : channels_(GameChannels::CreateIn(test_.runtime().assets())) {}

    // Puts an overlay into the active scene, hidden unless asked otherwise. The scene holds the
    // object, so the reference is good only until that object is destroyed.
    ShowLevelParams& Overlay(bool shown = false) {
        return ShowLevelParams::Install(test_.runtime().scenes().GetActiveScene(), channels_, shown);
    }

    // Runs one drawing pass and returns a copy of its commands, so a later pass cannot change a
    // result already taken.
    std::vector<Engine::GuiCommand> DrawnCommands() {
        Engine::UiSystem& ui = Engine::UiSystem::Of(test_.runtime());
        ui.RunGui();
        return ui.gui().commands();
    }

    // Declared before channels_ on purpose: members are built in this order and destroyed in
    // reverse.
    TestRuntime test_;
    GameChannels channels_;
};

TEST_F(ShowLevelParamsTest, EachEventCountsWhereItBelongs) {
    struct Case {
        const char* name;
        std::function<void(const GameChannels&)> raise;
        std::array<std::string, ShowLevelParams::kLineCount> expected;
    };
    // Fills in the five tallies an event can change. The clock and the totals are fixed at 0
    // because no frame is stepped in this test.
    const auto lines = [](const char* coins, const char* trophy, const char* destroy, const char* back,
                          const char* front) {
        return std::array<std::string, ShowLevelParams::kLineCount>{
            "TIME: 0", std::string("COINS: ") + coins + " / 0", std::string("TROPHY: ") + trophy + " / 0",
            std::string("DESTROY: ") + destroy + " / 0", std::string("BACKFLIP: ") + back,
            std::string("FRONTFLIP: ") + front, "ALL_COINS: 0", "ALL_TROPHIES: 0", "ALL_DMG: 0"};
    };
    const std::vector<Case> cases = {
        {"coins add their amount", [](const GameChannels& c) { c.itemCollect->RaiseEvent(5, CollectableType::COIN); },
         lines("5", "0", "0", "0", "0")},
        {"a cup", [](const GameChannels& c) { c.itemCollect->RaiseEvent(1, CollectableType::EPISODE_ITEM); },
         lines("0", "1", "0", "0", "0")},
        {"nitro changes nothing", [](const GameChannels& c) { c.itemCollect->RaiseEvent(3, CollectableType::NITRO_ITEM); },
         lines("0", "0", "0", "0", "0")},
        {"broken objects", [](const GameChannels& c) { c.destroyAction->RaiseEvent(2); },
         lines("0", "0", "2", "0", "0")},
        {"back flips", [](const GameChannels& c) { c.evolution->RaiseEvent(2, EvolutionType::EVO_BACKFLIP); },
         lines("0", "0", "0", "2", "0")},
        {"front flips", [](const GameChannels& c) { c.evolution->RaiseEvent(3, EvolutionType::EVO_FRONTFLIP); },
         lines("0", "0", "0", "0", "3")},
        {"several of each",
         [](const GameChannels& c) {
             // Coins and broken objects are raised twice, and not in a row, to show that tallies
             // add up and do not disturb one another.
             c.itemCollect->RaiseEvent(1, CollectableType::COIN);
             c.itemCollect->RaiseEvent(1, CollectableType::COIN);
             c.destroyAction->RaiseEvent(1);
             c.evolution->RaiseEvent(1, EvolutionType::EVO_FRONTFLIP);
             c.evolution->RaiseEvent(1, EvolutionType::EVO_BACKFLIP);
             c.destroyAction->RaiseEvent(1);
         },
         lines("2", "0", "2", "1", "1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowLevelParams& overlay = Overlay();
        c.raise(channels_);
        EXPECT_EQ(overlay.Lines(), c.expected);
        // Removed at once, so that the next case starts with a single overlay on the channels.
        test_.runtime().DestroyImmediate(overlay.gameObject());
    }
}

TEST_F(ShowLevelParamsTest, TheClockShowsTheSecondsWithinTheMinuteAndStopsAtTheEnd) {
    ShowLevelParams& overlay = Overlay();
    test_.StepSeconds(75.0f);
    // 75 seconds are 1 minute and 15 seconds, and the minute is not shown. seconds holds whole
    // seconds and can be compared exactly; _timeElapsed is a sum of frame steps and needs a
    // tolerance.
    EXPECT_EQ(overlay.seconds, 15.0f);
    EXPECT_EQ(overlay.Lines()[0], "TIME: 15");
    EXPECT_NEAR(overlay._timeElapsed, 75.0f, 0.05f);

    channels_.gameEnded->RaiseEvent(GameEndedStatus::FAILED_TIME_IS_UP);
    // Taken after the event and before the next steps, so the exact comparison below shows that
    // not one more frame was added.
    const float stoppedAt = overlay._timeElapsed;
    test_.StepSeconds(10.0f);
    EXPECT_FALSE(overlay.countTime);
    EXPECT_EQ(overlay._timeElapsed, stoppedAt);
    EXPECT_EQ(overlay.Lines()[0], "TIME: 15");
}

TEST_F(ShowLevelParamsTest, TheClockCountsScaledTime) {
    ShowLevelParams& overlay = Overlay();
    // At scale 0 no time passes for the overlay, however many frames run. At 0.5, five stepped
    // seconds count as 2.5, which the line cuts down to 2.
    test_.time().SetTimeScale(0.0f);
    test_.StepSeconds(3.0f);
    EXPECT_EQ(overlay._timeElapsed, 0.0f);
    test_.time().SetTimeScale(0.5f);
    test_.StepSeconds(5.0f);
    EXPECT_NEAR(overlay._timeElapsed, 2.5f, 0.02f);
    EXPECT_EQ(overlay.Lines()[0], "TIME: 2");
}

TEST_F(ShowLevelParamsTest, ResetZeroesWhatThePlayerDidAndRestartsTheClock) {
    ShowLevelParams& overlay = Overlay();
    // Set by hand to tell the level's totals from the player's tallies: Reset must keep the 7
    // while the 4 collected coins go back to 0.
    overlay._allCoins = 7.0f;
    channels_.itemCollect->RaiseEvent(4, CollectableType::COIN);
    channels_.evolution->RaiseEvent(1, EvolutionType::EVO_BACKFLIP);
    test_.StepSeconds(2.0f);
    // Stops the clock first, so that the test shows Reset starting it again and not merely leaving
    // it running.
    channels_.gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    overlay.Reset();
    EXPECT_TRUE(overlay.countTime);
    EXPECT_THAT(overlay.Lines(), ElementsAre("TIME: 0", "COINS: 0 / 7", "TROPHY: 0 / 0", "DESTROY: 0 / 0",
                                             "BACKFLIP: 0", "FRONTFLIP: 0", "ALL_COINS: 7", "ALL_TROPHIES: 0",
                                             "ALL_DMG: 0"));
    test_.StepSeconds(1.5f);
    // 1.5 seconds after the reset the line reads 1. With the 2 seconds from before still counted,
    // it would read 3.
    EXPECT_EQ(overlay.Lines()[0], "TIME: 1");
}

TEST_F(ShowLevelParamsTest, ADisabledOverlayStopsListeningAndListensAgainWhenEnabled) {
    ShowLevelParams& overlay = Overlay();
    overlay.SetEnabled(false);
    channels_.itemCollect->RaiseEvent(3, CollectableType::COIN);
    channels_.gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    // Both events were raised while the overlay was disabled, so neither the coins nor the stop of
    // the clock may arrive.
    EXPECT_EQ(overlay._collectedCoins, 0.0f);
    EXPECT_TRUE(overlay.countTime);
    overlay.SetEnabled(true);
    channels_.itemCollect->RaiseEvent(3, CollectableType::COIN);
    // 3 and not 6: what was missed while disabled is not made up for later.
    EXPECT_EQ(overlay._collectedCoins, 3.0f);
    // One listener after switching off and on again. A second subscription would count each item
    // twice.
    EXPECT_EQ(channels_.itemCollect->ItemCollected.Count(), 1);
}

TEST_F(ShowLevelParamsTest, UnsetChannelsAreSkipped) {
    // Added directly instead of through Install, so no channels are set. Enabling, running and
    // disabling must all cope with that, and the clock still runs.
    auto& overlay = test_.CreateObject("Bare").AddComponent<ShowLevelParams>();
    test_.StepSeconds(1.5f);
    overlay.SetEnabled(false);
    EXPECT_EQ(test_.log().Count(Engine::LogLevel::Error), 0) << test_.Errors();
    EXPECT_EQ(overlay.Lines()[0], "TIME: 1");
}

TEST_F(ShowLevelParamsTest, TheLevelIsCountedOnceAfterTheDelayFromWhatIsActiveThen) {
    ShowLevelParams& overlay = Overlay();
    // The objects are created after the overlay, which shows that the count looks at the scene
    // when the delay ends and not at installation.
    const auto breakable = [&](bool active) {
        Engine::GameObject& object = test_.CreateObject("Crate");
        object.AddComponent<DamageableObjectController>();
        object.SetActive(active);
    };
    breakable(true);
    breakable(false);
    breakable(true);
    const auto item = [&](CollectableType type, bool active) {
        Engine::GameObject& object = test_.CreateObject("Item");
        object.AddComponent<CollectableController>()._type = type;
        object.SetActive(active);
    };
    item(CollectableType::COIN, true);
    item(CollectableType::COIN, true);
    item(CollectableType::COIN, false);
    item(CollectableType::EPISODE_ITEM, true);
    item(CollectableType::NITRO_ITEM, true);
    test_.StepSeconds(0.25f);
    // The count has to fall between 0.25 and 0.35 seconds: here it has not run yet, and what is
    // added after the next step comes too late to be included.
    EXPECT_EQ(overlay._allCoins, 0.0f);
    EXPECT_FALSE(test_.log().Contains(Engine::LogLevel::Info, "[CountItems]"));
    test_.StepSeconds(0.1f);
    item(CollectableType::COIN, true);
    breakable(true);
    test_.StepSeconds(1.0f);
    // The inactive coin and crate are left out, as are the late ones. Nitro is in neither total.
    // 0.25, 0.1 and 1.0 seconds make 1.35, shown as 1.
    EXPECT_THAT(overlay.Lines(), ElementsAre("TIME: 1", "COINS: 0 / 2", "TROPHY: 0 / 1", "DESTROY: 0 / 2",
                                             "BACKFLIP: 0", "FRONTFLIP: 0", "ALL_COINS: 2", "ALL_TROPHIES: 1",
                                             "ALL_DMG: 2"));
    std::vector<std::string> counts;
    for (const std::string& line : test_.log().Texts(Engine::LogLevel::Info))
        if (line.rfind("[CountItems]", 0) == 0)
            counts.push_back(line);
    // The logged number covers active collectables of any type: 2 coins, 1 episode item and 1
    // nitro. Breakables are not in it, and the single entry shows that the count ran once.
    EXPECT_THAT(counts, ElementsAre("[CountItems] 4"));
}

TEST_F(ShowLevelParamsTest, ALongFirstFrameDoesNotLetTheCountRunBeforeTheLevelIsLaidOut) {
    ShowLevelParams& overlay = Overlay();
    // Loading art can make the scene's first frame as long as the largest frame step.
    test_.runtime().Frame(0.34f);
    // Created after a frame that took up nearly all of the 0.35 seconds by which the count is
    // otherwise done. It must still be included, so elapsed time alone may not trigger the count.
    Engine::GameObject& coin = test_.CreateObject("Coin");
    coin.AddComponent<CollectableController>()._type = CollectableType::COIN;
    test_.StepSeconds(0.5f);
    EXPECT_EQ(overlay._allCoins, 1.0f) << "the coins laid out on the next frames are counted";
}

TEST_F(ShowLevelParamsTest, ShownItDrawsNineRedLinesInTheTopLeftCorner) {
    ShowLevelParams& overlay = Overlay(true);
    channels_.itemCollect->RaiseEvent(2, CollectableType::COIN);
    const std::vector<Engine::GuiCommand> commands = DrawnCommands();
    // Ends the test on a wrong number, since the loop below uses the same index for ys and lines.
    ASSERT_EQ(commands.size(), ShowLevelParams::kLineCount);
    // Lines are 30 apart, except for a step of 40 before the last three, which sets the level's
    // totals apart from the player's tallies.
    const float ys[] = {10, 40, 70, 100, 130, 160, 200, 230, 260};
    const auto lines = overlay.Lines();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(commands[i].rect, (Engine::Rect{10.0f, ys[i], 100.0f, 20.0f}));
        EXPECT_EQ(commands[i].text, lines[i]);
        EXPECT_EQ(commands[i].style.fontSize, 28);
        EXPECT_EQ(commands[i].style.textColor, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_FALSE(commands[i].style.wrap);
    }
    EXPECT_EQ(commands[1].text, "COINS: 2 / 0");
}

TEST_F(ShowLevelParamsTest, ToggleAndShowInSwitchTheDrawingButNotTheCounting) {
    ShowLevelParams& overlay = Overlay(false);
    EXPECT_TRUE(DrawnCommands().empty());
    // Raised while the overlay is hidden; the 1 must appear once it is shown.
    channels_.itemCollect->RaiseEvent(1, CollectableType::COIN);

    EXPECT_TRUE(ShowLevelParams::Toggle(test_.runtime()));
    std::vector<Engine::GuiCommand> commands = DrawnCommands();
    ASSERT_EQ(commands.size(), ShowLevelParams::kLineCount);
    EXPECT_EQ(commands[1].text, "COINS: 1 / 0");

    // Toggle returns the new state, so switching off gives false. The empty pass that follows also
    // shows that commands do not carry over from the pass before.
    EXPECT_FALSE(ShowLevelParams::Toggle(test_.runtime()));
    EXPECT_TRUE(DrawnCommands().empty());
    ShowLevelParams::ShowIn(test_.runtime(), true);
    EXPECT_TRUE(overlay.shown);
    ShowLevelParams::ShowIn(test_.runtime(), false);
    EXPECT_FALSE(overlay.shown);

    test_.runtime().DestroyImmediate(overlay.gameObject());
    // With no overlay left to switch, Toggle also returns false and must not fail.
    EXPECT_FALSE(ShowLevelParams::Toggle(test_.runtime()));
}

// The overlay against a real level: its level count matches the scene's own objects and its tallies
// match the task controller's, which counts the same events independently.
TEST(ShowLevelParamsGameTest, TheOverlayAgreesWithTheLevelAndTheTaskTally) {
    GameHarness game;
    // A returning player: the promo only waits a moment before the menu.
    game.store().SetInt(GameSettings::KEY_AD_VIEW_COUNT, 6);
    game.Start();
    // The route grows while driving; this level's cup stands on the tile built first, so the overlay's
    // count at the start of play includes it.
    game.PlayLevel(GameEpisode::E03, 5);
    Engine::Scene& scene = game.runtime().scenes().GetActiveScene();
    ASSERT_EQ(scene.name(), "GameScene");
    // The scene's own overlay, as a level built by the game scene builder has it.
    ShowLevelParams* built = game.runtime().FindObjectOfType<ShowLevelParams>();
    ASSERT_NE(built, nullptr);
    ShowLevelParams& overlay = *built;
    GameController::Instance->StartGame();
    game.runtime().time().SetTimeScale(1.0f);
    // Half a second at full speed is past the delay of the level count, so the totals are in place
    // before they are compared.
    game.test().StepSeconds(0.5f);
    ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);

    // The coins are gathered in two ways, by tag here and by component and name below, so that the
    // overlay's total is checked against a number it did not supply.
    const auto coinBodies = game.runtime().FindGameObjectsWithTag("Coin");
    int cups = 0;
    std::vector<CollectableController*> coins;
    CollectableController* cup = nullptr;
    for (Engine::Behaviour* behaviour : game.runtime().behaviours()) {
        auto* item = dynamic_cast<CollectableController*>(behaviour);
        // Behaviours of other types give null from the cast, and those no longer live are passed
        // over, as they are not there to be collected.
        if (!item || !item->live())
            continue;
        if (item->gameObject().name().rfind("Cup", 0) == 0) {
            ++cups;
            cup = item;
        }
        if (item->gameObject().name().rfind("Coin", 0) == 0)
            coins.push_back(item);
    }
    // At least three coins are required, which makes the two indexed below valid and leaves one on
    // the route.
    ASSERT_GT(coinBodies.size(), 2u);
    ASSERT_EQ(coins.size(), coinBodies.size());
    ASSERT_EQ(cups, 1);
    EXPECT_EQ(overlay._allCoins, static_cast<float>(coinBodies.size()));
    EXPECT_EQ(overlay._allThropies, 1.0f);

    // Collects the items without driving to them. The back flip is raised on the channel directly,
    // so it does not depend on how the vehicle moves.
    coins[0]->ItemCollectedExternally();
    coins[1]->ItemCollectedExternally();
    cup->ItemCollectedExternally();
    game.channels().evolution->RaiseEvent(1, EvolutionType::EVO_BACKFLIP);
    game.test().StepSeconds(1.0f);

    const auto* tasks = game.runtime().FindObjectOfType<LevelTasksController>();
    ASSERT_NE(tasks, nullptr);
    ASSERT_NE(tasks->_collectCoinTask, nullptr);
    ASSERT_NE(tasks->_collectEpisodeItemTask, nullptr);
    // Both sides listen to the same events and keep their own sums, so an event lost or counted
    // twice on one side shows up here.
    EXPECT_EQ(overlay._collectedCoins, tasks->_collectCoinTask->currentValue);
    EXPECT_EQ(overlay._collectedTrophyItems, tasks->_collectEpisodeItemTask->currentValue);
    const std::string all = Engine::Localization::ShortestDecimal(overlay._allCoins);
    // The two taken here, and any the vehicle rolled through at the start.
    EXPECT_GE(overlay._collectedCoins, 2.0f);
    EXPECT_EQ(overlay.Lines()[1],
              "COINS: " + Engine::Localization::ShortestDecimal(overlay._collectedCoins) + " / " + all);
    EXPECT_EQ(overlay.Lines()[2], "TROPHY: 1 / 1");
    EXPECT_EQ(overlay.Lines()[4], "BACKFLIP: 1");
    // The cup's slow motion slows both clocks alike; the level timer has counted the same play.
    EXPECT_NEAR(overlay._timeElapsed, GameTimerController::TIME_ELAPSED, 0.05f);
    // Without this lower bound, the comparison above would also hold for two clocks that never
    // started.
    EXPECT_GT(overlay._timeElapsed, 0.4f);

    game.channels().gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_ENDED);
    const float stoppedAt = overlay._timeElapsed;
    game.test().StepSeconds(2.0f);
    EXPECT_EQ(overlay._timeElapsed, stoppedAt);

    ShowLevelParams::ShowIn(game.runtime(), true);
    Engine::UiSystem& ui = Engine::UiSystem::Of(game.runtime());
    ui.RunGui();
    // Counts just the three lines that begin with "ALL_", so that anything else drawn in the same
    // pass does not affect the result.
    int overlayLines = 0;
    for (const Engine::GuiCommand& command : ui.gui().commands())
        overlayLines += command.text.rfind("ALL_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(overlayLines, 3);
    EXPECT_EQ(game.test().log().Count(Engine::LogLevel::Error), 0) << game.test().Errors();
}

}  // namespace
}  // namespace Tamberlo::Editor
