/*
 * Checks how an episode button shows stored progress and what pressing it does. Progress goes into
 * the settings store first, then a button is built and refreshed, either by a direct call or by
 * its first frame. Presses are judged by the current episode, the stored index, the recorded
 * screen changes and whether the fader covers the screen. The index is stored from zero, so
 * episode 2 is saved as 1.
 */
#include "ui/menu/EpisodeSelector.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameEpisode.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/menu/MenuTestRig.h"

namespace Tamberlo::Testing {
namespace {

using Screen = MenuScreenType;

/// One episode button with all its parts, and the menu controller it reports to.
class EpisodeSelectorTest : public MenuTestRig {
protected:
    void SetUp() override {
        MenuTestRig::SetUp();
        // The controller is set up while its object is inactive and only then activated, so it
        // does not start half configured.
        Engine::GameObject& controllerObject = Inactive("Controller");
        controller = &Controller(controllerObject);
        controllerObject.SetActive(true);
    }

    // Returns a button that is already active but not explicitly refreshed; a test calls
    // RefreshEpisodeData or steps a frame before it reads the display.
    EpisodeSelector& Button(int episodeIndex) {
        Engine::GameObject& root = Inactive("Episode");
        auto& selector = root.AddComponent<EpisodeSelector>();
        selector.episodeIndex = episodeIndex;
        // Walks over the addresses of five object fields and points each at a new child of the
        // button, so a part added to the selector needs an entry here too.
        for (auto** part : {&selector.cupBronze, &selector.cupSilver, &selector.cupGold, &selector.padlock, &selector.play}) {
            *part = &t.CreateObject("Part");
            (*part)->transform().SetParent(&root.transform(), false);
        }
        selector.episodeImage = &root.AddComponent<Engine::Image>();
        selector.starsAchieved = &root.AddComponent<Engine::Label>();
        // Two different sprites let a test tell which of them the button chose.
        selector.unlockedSprite = Art("unlocked");
        selector.lockedSprite = Art("locked");
        root.SetActive(true);
        return selector;
    }

    // One character per cup in a fixed order, with a dash for a hidden one: bronze and silver
    // without gold reads "BS-".
    static std::string Cups(const EpisodeSelector& s) {
        return std::string(s.cupBronze->activeSelf() ? "B" : "-") + (s.cupSilver->activeSelf() ? "S" : "-") +
               (s.cupGold->activeSelf() ? "G" : "-");
    }

    MenuController* controller = nullptr;
};

struct TierCase {
    int tier;
    const char* cups;
};

class EpisodeSelectorTierTest : public EpisodeSelectorTest, public ::testing::WithParamInterface<TierCase> {};

TEST_P(EpisodeSelectorTierTest, AnUnlockedEpisodeShowsEveryCupUpToItsStoredTier) {
    GameSettings::UnlockEpisode(2);
    store.SetInt("_episode_cups_achieved_2", GetParam().tier);
    EpisodeSelector& selector = Button(2);
    // The cups start in a pattern that is no valid tier. Tier 2 must therefore switch silver on
    // and gold off, while the unknown tier 7 leaves "B-G" exactly as it was set here.
    selector.cupBronze->SetActive(true);
    selector.cupSilver->SetActive(false);
    selector.cupGold->SetActive(true);
    selector.RefreshEpisodeData();
    EXPECT_EQ(Cups(selector), GetParam().cups);
    EXPECT_FALSE(selector.episodeLocked);
    EXPECT_FALSE(selector.padlock->activeSelf());
    EXPECT_TRUE(selector.play->activeSelf());
    EXPECT_EQ(selector.episodeImage->sprite(), selector.unlockedSprite);
    EXPECT_EQ(selector._episodeName, "E02");
}

INSTANTIATE_TEST_SUITE_P(Tiers, EpisodeSelectorTierTest,
                         ::testing::Values(TierCase{0, "---"}, TierCase{1, "B--"}, TierCase{2, "BS-"},
                                           TierCase{3, "BSG"}, TierCase{7, "B-G"}),
                         [](const auto& info) { return "Tier" + std::to_string(info.param.tier); });

TEST_F(EpisodeSelectorTest, TheFirstFrameRefreshesTheButton) {
    // The stars are stored before InitEpisodeStarsList is called, and the label shows their sum: 3
    // + 3 + 2 + 0 + 1 = 9. Nothing unlocks episode 3, so the padlock shows as well.
    store.SetString("_episode_stars_achieved_3", "3,3,2,0,1");
    GameSettings::InitEpisodeStarsList();
    EpisodeSelector& selector = Button(3);
    t.Step();
    EXPECT_EQ(selector.starsAchieved->text(), "9");
    EXPECT_TRUE(selector.padlock->activeSelf());
}

TEST_F(EpisodeSelectorTest, ALockedEpisodeShowsThePadlockStillCountsItsStarsAndIgnoresPresses) {
    // The highest cup tier is stored on purpose: the lock has to hide all three cups in spite of
    // it, while the stars still add up to 1 + 2 = 3.
    store.SetInt("_episode_cups_achieved_4", 3);
    store.SetString("_episode_stars_achieved_4", "1,2");
    GameSettings::InitEpisodeStarsList();
    EpisodeSelector& selector = Button(4);
    selector.RefreshEpisodeData();
    EXPECT_TRUE(selector.episodeLocked);
    EXPECT_EQ(Cups(selector), "---");
    EXPECT_TRUE(selector.padlock->activeSelf());
    EXPECT_FALSE(selector.play->activeSelf());
    EXPECT_EQ(selector.episodeImage->sprite(), selector.lockedSprite);
    EXPECT_EQ(selector.starsAchieved->text(), "3");

    MenuScreenRecorder recorder(*channels.menuScreen);
    selector.SelectEpisode();
    // Waits well past the 0.6 s in which an accepted press changes the screen.
    t.StepSeconds(1.5f);
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(GameSettings::GetCurrentEpisode(), GameEpisode::E01);
    // The fallback of -1 comes back only if no index was written, since valid indexes start at 0.
    EXPECT_EQ(store.GetInt("_KEY_SELECTED_EPISODE_INDEX_", -1), -1);
}

TEST_F(EpisodeSelectorTest, SelectingAnUnlockedEpisodeRecordsItAndFadesToTheLevelScreen) {
    GameSettings::UnlockEpisode(2);
    EpisodeSelector& selector = Button(2);
    selector.RefreshEpisodeData();
    MenuScreenRecorder recorder(*channels.menuScreen);
    selector.SelectEpisode();
    EXPECT_EQ(GameSettings::GetCurrentEpisode(), GameEpisode::E02);
    EXPECT_EQ(GameSettings::GetSelectedEpisodeIndex(), 1);
    EXPECT_EQ(store.GetInt("_KEY_SELECTED_EPISODE_INDEX_", -1), 1);
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Info, "!!!!!!! [SelectEpisode] -> E02"));
    // The fader covers the screen at once, but the screen change is only recorded during the
    // following 0.6 s.
    EXPECT_TRUE(Covered(*controller));
    t.StepSeconds(0.6f);
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].first, Screen::LEVELS_SCREEN);
}

TEST_F(EpisodeSelectorTest, ADelayedButtonSwitchesAfterItsDelayAndOneFrameWithoutTheFader) {
    GameSettings::UnlockEpisode(3);
    EpisodeSelector& selector = Button(3);
    selector.delayed = true;
    selector.delayTime = 0.3f;
    selector.RefreshEpisodeData();
    MenuScreenRecorder recorder(*channels.menuScreen);
    selector.SelectEpisode();
    EXPECT_EQ(GameSettings::GetCurrentEpisode(), GameEpisode::E01) << "nothing changes before the delay";
    t.StepSeconds(0.25f);
    EXPECT_TRUE(recorder.changes.empty());
    // Stops on the frame in which the episode changes, so that the single step afterwards can show
    // the screen change arriving one frame later.
    ASSERT_TRUE(t.StepUntil([&] { return GameSettings::GetCurrentEpisode() == GameEpisode::E03; }, 10));
    EXPECT_TRUE(recorder.changes.empty()) << "the screen follows one frame after the episode";
    t.Step();
    ASSERT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(recorder.changes[0].first, Screen::LEVELS_SCREEN);
    EXPECT_EQ(store.GetInt("_KEY_SELECTED_EPISODE_INDEX_", -1), 2);
    EXPECT_FALSE(Covered(*controller));
    // The delayed path differs from the direct one in two ways: it neither uses the fader nor
    // writes the selection message.
    EXPECT_FALSE(t.log().Contains(Engine::LogLevel::Info, "[SelectEpisode]"));
}

TEST_F(EpisodeSelectorTest, AnEpisodeNumberOutsideOneToFourIsRejectedWithoutStoringAnything) {
    store.SetInt("_episode_locked_5", 0);
    EpisodeSelector& selector = Button(5);
    selector._episodeName = "E05";
    // The lock is cleared by hand because a locked button ignores presses, and the call would then
    // return before the episode number is rejected.
    selector.episodeLocked = false;
    EXPECT_THROW(selector.SelectEpisode(), Engine::ArgumentOutOfRangeError);
    EXPECT_EQ(store.GetInt("_KEY_SELECTED_EPISODE_INDEX_", -1), -1);
    EXPECT_FALSE(Covered(*controller));
}

}  // namespace
}  // namespace Tamberlo::Testing
