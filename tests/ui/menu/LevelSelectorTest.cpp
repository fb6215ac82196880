/*
 * Checks what a level button shows for its lock, stars and cup, and what pressing it does. The
 * fixture fills a catalogue and gives it to the menu controller; each test then sets the unlocked
 * counts and the current episode before it builds a button. Activating the button is what makes it
 * read that state, so tests switch it off and on again to have it read afresh. The catalogue says
 * which cup a level offers, while the star results come from the settings.
 */
#include "ui/menu/LevelSelector.h"

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/GameEpisode.h"
#include "core/GameLevelsData.h"
#include "core/LevelTask.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/menu/MenuTestRig.h"

namespace Tamberlo::Testing {
namespace {

/// A catalogue of 20 levels per episode in which level 3 offers a silver cup and level 8 a gold one, a
/// menu controller holding it, and level buttons with all their parts.
class LevelSelectorTest : public MenuTestRig {
protected:
    void SetUp() override {
        MenuTestRig::SetUp();
        for (GameEpisode episode : {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04}) {
            for (int n = 1; n <= 20; ++n) {
                auto level = std::make_unique<GameLevelData>();
                level->levelNum = n;
                // The coin task comes first on each level, so on levels 3 and 8 the cup is the
                // second task and a search that stops at the first one would miss it.
                LevelTask coins;
                coins.taskType = LevelTaskType::TASK_COLLECT_COINS;
                level->levelTasks.levelTasks.push_back(coins);
                if (n == 3 || n == 8) {
                    LevelTask cup;
                    cup.taskType = LevelTaskType::TASK_COLLECT_EPISODE_ITEM;
                    cup.collectItemType = n == 3 ? EpisodeItemType::CUP_SILVER : EpisodeItemType::CUP_GOLD;
                    level->levelTasks.levelTasks.push_back(cup);
                }
                // Ownership passes to the catalogue here, so the level must be complete by this
                // point.
                catalogue.AddLevelData(episode, std::move(level));
            }
        }
        Engine::GameObject& object = Inactive("Controller");
        controller = &Controller(object);
        // The controller keeps a plain pointer to the fixture's catalogue and is given it before
        // activation. A test that edits the catalogue later, as the missing level test does,
        // changes what the controller sees.
        controller->gameLevelsData = &catalogue;
        object.SetActive(true);
        // Emblems are indexed from zero, so episode E03 belongs to emblems[2].
        for (int i = 0; i < 4; ++i) emblems[i] = Art("emblem" + std::to_string(i));
        bronze = Art("bronze");
        silver = Art("silver");
        gold = Art("gold");
    }

    Engine::GameObject& Part(Engine::GameObject& root, const std::string& name) {
        Engine::GameObject& part = t.CreateObject(name);
        part.transform().SetParent(&root.transform(), false);
        return part;
    }

    /// A level button, initialised as the level screen shows it.
    LevelSelector& Button(int levelNum) {
        Engine::GameObject& root = Inactive("Level" + std::to_string(levelNum));
        auto& level = root.AddComponent<LevelSelector>();
        level.levelNum = levelNum;
        level.cupBronze = bronze;
        level.cupSilver = silver;
        level.cupGold = gold;
        level.icoE01 = emblems[0];
        level.icoE02 = emblems[1];
        level.icoE03 = emblems[2];
        level.icoE04 = emblems[3];
        level.cupImage = &Part(root, "Cup").AddComponent<Engine::Image>();
        // The emblem is a child of the cup picture, so hiding the cup object hides the emblem too.
        level.icoImage = &Part(level.cupImage->gameObject(), "Emblem").AddComponent<Engine::Image>();
        level.star1 = &Part(root, "Star1");
        level.star2 = &Part(root, "Star2");
        level.star3 = &Part(root, "Star3");
        level.padlock = &Part(root, "Padlock");
        level.levelNumText = &Part(root, "Number").AddComponent<Engine::Label>();
        // Activation initialises the button at once, and the tests read it without stepping a
        // frame, so each field has to be assigned above this line.
        root.SetActive(true);
        return level;
    }

    // One character per star in a fixed order, with a dash for a hidden one, so "1-3" means that
    // only the middle star is off.
    static std::string Stars(const LevelSelector& l) {
        return std::string(l.star1->activeSelf() ? "1" : "-") + (l.star2->activeSelf() ? "2" : "-") +
               (l.star3->activeSelf() ? "3" : "-");
    }
    static bool CupShown(const LevelSelector& l) { return l.cupImage->gameObject().activeSelf(); }

    GameLevelsData catalogue;
    MenuController* controller = nullptr;
    const Engine::Sprite* emblems[4] = {};
    const Engine::Sprite* bronze = nullptr;
    const Engine::Sprite* silver = nullptr;
    const Engine::Sprite* gold = nullptr;
};

struct LockCase {
    int levelNum;
    bool locked;
};

class LevelSelectorLockTest : public LevelSelectorTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelSelectorLockTest, LevelsAboveTheUnlockedCountShowThePadlockAFadedNumberAndNothingElse) {
    // All twenty levels have three stars, so a locked level that shows none hides them because of
    // the lock and not for want of a result.
    store.SetString("_episode_stars_achieved_1", "3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3,3");
    GameSettings::InitEpisodeStarsList();
    GameSettings::UNLOCKED_LEVELS_NUM_E01 = 5;
    GameSettings::SetCurrentEpisode(GameEpisode::E01);
    const LevelSelector& level = Button(GetParam().levelNum);
    EXPECT_EQ(level.levelNumText->text(), std::to_string(GetParam().levelNum));
    EXPECT_EQ(level.locked, GetParam().locked);
    EXPECT_EQ(level.padlock->activeSelf(), GetParam().locked);
    if (GetParam().locked) {
        EXPECT_EQ(Stars(level), "---");
        EXPECT_FALSE(CupShown(level));
        // White at an alpha of 100 / 255, which is 0.39215687.
        EXPECT_EQ(level.levelNumText->color(), glm::vec4(1.0f, 1.0f, 1.0f, 0.39215687f));
    } else {
        EXPECT_EQ(Stars(level), "123");
        EXPECT_EQ(level.levelNumText->color(), glm::vec4(1.0f));
    }
}

// With five levels unlocked, 5 and 6 sit on either side of the limit. Level 8 offers a gold cup,
// so it also proves that the lock hides a cup.
INSTANTIATE_TEST_SUITE_P(UnlockedFive, LevelSelectorLockTest,
                         ::testing::Values(LockCase{1, false}, LockCase{5, false}, LockCase{6, true},
                                           LockCase{8, true}, LockCase{20, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.levelNum); });

struct StarCase {
    const char* stored;
    const char* shown;
};

class LevelSelectorStarTest : public LevelSelectorTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(LevelSelectorStarTest, StarsFollowTheBestStoredResult) {
    // Level 2 reads the second entry. The leading 0 belongs to level 1, so reading the wrong entry
    // would show no stars.
    store.SetString("_episode_stars_achieved_2", std::string("0,") + GetParam().stored);
    GameSettings::InitEpisodeStarsList();
    GameSettings::UNLOCKED_LEVELS_NUM_E02 = 20;
    GameSettings::SetCurrentEpisode(GameEpisode::E02);
    LevelSelector& level = Button(2);
    // The same button shown again after its stars were set by hand: a value it does not know leaves them.
    level.star1->SetActive(true);
    level.star2->SetActive(false);
    level.star3->SetActive(true);
    // Switching the object off and on runs the initialisation again over the stars set above; a
    // stored 9 leaves them at "1-3".
    level.gameObject().SetActive(false);
    level.gameObject().SetActive(true);
    EXPECT_EQ(Stars(level), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Stars, LevelSelectorStarTest,
                         ::testing::Values(StarCase{"0", "---"}, StarCase{"1", "1--"}, StarCase{"2", "12-"},
                                           StarCase{"3", "123"}, StarCase{"9", "1-3"}),
                         [](const auto& info) { return std::string("Stored") + info.param.stored; });

TEST_F(LevelSelectorTest, ALevelOfferingACupShowsItWithTheEpisodesEmblemEvenBeforeItIsWon) {
    // Ten unlocked levels keep 3, 4 and 8 all open, so the cup on the first two buttons compared
    // depends on the catalogue and not on the lock.
    GameSettings::UNLOCKED_LEVELS_NUM_E03 = 10;
    GameSettings::SetCurrentEpisode(GameEpisode::E03);
    const LevelSelector& silverLevel = Button(3);
    EXPECT_TRUE(CupShown(silverLevel));
    EXPECT_EQ(silverLevel.cupImage->sprite(), silver);
    EXPECT_EQ(silverLevel.icoImage->sprite(), emblems[2]);
    const LevelSelector& goldLevel = Button(8);
    EXPECT_EQ(goldLevel.cupImage->sprite(), gold);
    const LevelSelector& plain = Button(4);
    EXPECT_FALSE(CupShown(plain));
}

TEST_F(LevelSelectorTest, EachShowingReadsTheCurrentEpisodeAgain) {
    // The two counts lie on either side of level 8: locked with 2 levels open in E01, unlocked
    // with 9 open in E04.
    GameSettings::UNLOCKED_LEVELS_NUM_E01 = 2;
    GameSettings::UNLOCKED_LEVELS_NUM_E04 = 9;
    GameSettings::SetCurrentEpisode(GameEpisode::E01);
    LevelSelector& level = Button(8);
    EXPECT_TRUE(level.locked);
    GameSettings::SetCurrentEpisode(GameEpisode::E04);
    level.gameObject().SetActive(false);
    level.gameObject().SetActive(true);
    EXPECT_FALSE(level.locked);
    EXPECT_EQ(level._selectedEpisode, GameEpisode::E04);
    EXPECT_EQ(level.icoImage->sprite(), emblems[3]);
    GameSettings::SetCurrentEpisode(GameEpisode::UNDEFINED);
    // Level 8 has no stored stars here, so this star is lit by hand; it stays lit only if the
    // undefined episode leaves the stars alone.
    level.star2->SetActive(true);
    EXPECT_NO_THROW(level.InitLevelSelector());
    EXPECT_EQ(level._unlockedLevelsNum, 9) << "an undefined episode keeps the count it had";
    EXPECT_TRUE(level.star2->activeSelf()) << "and has no stars to show";
}

TEST_F(LevelSelectorTest, ALevelMissingFromTheCatalogueHidesItsCupAndSaysSo) {
    GameSettings::UNLOCKED_LEVELS_NUM_E01 = 20;
    GameSettings::SetCurrentEpisode(GameEpisode::E01);
    // Level 3 normally offers a silver cup, so the hidden cup below can only come from the missing
    // data.
    catalogue.levelsE01.clear();
    const LevelSelector& level = Button(3);
    EXPECT_FALSE(CupShown(level));
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "no level data for E01 level 3"));
}

TEST_F(LevelSelectorTest, PressingAnUnlockedLevelStartsItAndALockedOneDoesNothing) {
    GameSettings::UNLOCKED_LEVELS_NUM_E01 = 4;
    GameSettings::SetCurrentEpisode(GameEpisode::E01);
    LevelSelector& locked = Button(5);
    locked.LoadLevel();
    EXPECT_EQ(GameSettings::GetCurrentLevelNum(), 4) << "the initial level number is untouched";
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0);
    // Level 3 differs from the initial number 4, so reading 3 afterwards shows that this press
    // stored it.
    LevelSelector& open = Button(3);
    open.LoadLevel();
    EXPECT_EQ(GameSettings::GetCurrentLevelNum(), 3);
    EXPECT_EQ(GameSettings::GetGameType(), GameType::LEVELS);
}

}  // namespace
}  // namespace Tamberlo::Testing
