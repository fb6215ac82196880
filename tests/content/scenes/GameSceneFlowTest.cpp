// A level played end to end through the real game scene, with the progress landing in a real
// preference file.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/LevelCatalogueLoader.h"
#include "core/GameController.h"
#include "shell/GameScene.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/GameTimerController.h"
#include "core/LevelTasksController.h"
#include "core/PersistManager.h"
#include "engine/core/Ref.h"
#include "engine/prefs/FilePlayerPrefs.h"
#include "support/GameHarness.h"

namespace Tamberlo {
namespace {

using Testing::GameHarness;

// The target comes first, then the values that earn one, two and three stars. The item type stays
// NONE for tasks that do not ask for an episode item.
LevelTask Task(LevelTaskType type, float target, float one, float two, float three,
               EpisodeItemType cup = EpisodeItemType::NONE) {
    LevelTask task;
    task.taskType = type;
    task.minimalValueToAchieve = target;
    task.starOneThreshold = one;
    task.starTwoThreshold = two;
    task.starThreeThreshold = three;
    task.collectItemType = cup;
    return task;
}

// The route of the authored first level, so that the fixture levels stand on real tiles.
std::vector<GameTileData> AuthoredRoute() {
    // The catalogue must stay alive while first points into it; the tiles are copied out before it
    // goes. A missing level gives an empty route instead of a null access.
    const auto authored = LevelCatalogueLoader::Load();
    const GameLevelData* first = authored.data->GetGameLevelData(GameEpisode::E01, 1);
    return first ? first->tileChainList : std::vector<GameTileData>{};
}

// E01 level 5: five coins, a back flip and the silver cup; E01 level 20: finish it.
std::unique_ptr<GameLevelsData> FixtureLevels() {
    // The caller owns the result and may still change it before handing it to the harness. Level 5
    // comes first in the list, at index 0, and level 20 at index 1, so a position in the list is
    // not a level number.
    auto levels = std::make_unique<GameLevelsData>();
    const std::vector<GameTileData> route = AuthoredRoute();
    auto five = std::make_unique<GameLevelData>();
    five->levelNum = 5;
    five->episode = GameEpisode::E01;
    five->tileChainList = route;
    // This order differs from the judging order of coins, cup and back flips, so the records
    // checked after a win cannot simply follow the list.
    five->levelTasks.levelTasks = {
        Task(LevelTaskType::TASK_COLLECT_COINS, 3, 1, 3, 5),
        Task(LevelTaskType::TASK_EVO_BACKFLIP, 1, 1, 2, 3),
        Task(LevelTaskType::TASK_COLLECT_EPISODE_ITEM, 1, 1, 1, 1, EpisodeItemType::CUP_SILVER),
    };
    levels->levelsE01.push_back(std::move(five));
    auto twenty = std::make_unique<GameLevelData>();
    twenty->levelNum = 20;
    twenty->episode = GameEpisode::E01;
    twenty->tileChainList = route;
    // An empty task with zero thresholds leaves nothing to achieve beyond reaching the end.
    twenty->levelTasks.levelTasks = {Task(LevelTaskType::TASK_EMPTY, 0, 0, 0, 0)};
    levels->levelsE01.push_back(std::move(twenty));
    return levels;
}

// A folder that lives as long as the object. The name joins the run's seed and the current test's
// name to keep runs and tests apart, so it must be created inside a running test, where
// current_test_info is not null.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("tamberlo-flow-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left, so that no old
        // preferences are read.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// A missing or unreadable file gives empty text, on which parse throws, so the test fails instead
// of comparing against nothing.
nlohmann::json ReadStoreFile(const std::filesystem::path& dir) {
    std::ifstream in(dir / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str());
}

TEST(GameSceneFlowTest, WonLevelIsEvaluatedRecordedOnDiskAndReloaded) {
    TempDir dir;
    {
        // The harness lives only in this block: it is gone before the file is read and before a
        // second store opens the same folder.
        GameHarness game(dir.path);
        game.UseLevels(FixtureLevels());
        // Makes level 5 the last unlocked one, so that winning it has level 6 to unlock. The key's
        // spelling is part of the stored format and must match the one read back below.
        PersistManager::SaveIntParam("_unlocked_episode_leveles_1", 5);
        game.Start();
        // With the flag on, the level waits in STATE_BEFORE_PLAY until the popup is closed.
        GameSettings::SHOW_START_GAME_POPUP = true;
        game.PlayLevel(GameEpisode::E01, 5);

        GameController* controller = GameController::Instance;
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_BEFORE_PLAY);
        EXPECT_EQ(controller->gameObject().name(), "GameController");
        EXPECT_NE(controller->GetComponent<LevelTasksController>(), nullptr);
        EXPECT_NE(controller->GetComponent<GameTimerController>(), nullptr);
        EXPECT_TRUE(GameSettings::SHOW_START_GAME_POPUP);

        // The start popup's play button.
        ASSERT_NE(game.runtime().FindObjectOfType<GameScene>(), nullptr);
        game.runtime().FindObjectOfType<GameScene>()->CloseStartGamePopup();
        ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);
        const auto& channels = game.channels();
        // Events are raised straight on the channels, so the result does not depend on driving the
        // vehicle to real coins.
        for (int i = 0; i < 5; ++i) channels.itemCollect->RaiseEvent(1, CollectableType::COIN);
        // No task of this level asks for nitro, so this pickup must leave the three results alone.
        channels.itemCollect->RaiseEvent(1, CollectableType::NITRO_ITEM);
        channels.evolution->RaiseEvent(1, EvolutionType::EVO_BACKFLIP);
        // Sixty steps make one second of play; the tolerance of 0.02 s is a little more than one
        // step of 1/60 s.
        game.Step(60);
        EXPECT_NEAR(GameTimerController::TIME_ELAPSED, 1.0f, 0.02f);
        channels.itemCollect->RaiseEvent(1, CollectableType::EPISODE_ITEM);

        channels.gameEnded->RaiseEvent(GameEndedStatus::PASSED);
        ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_ENDED);
        const GameEndResult* result = controller->GetGameEndResult();
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->status, GameEndResult::Status::WIN);
        ASSERT_EQ(result->levelTaskResults.size(), 3u);
        // Records follow the fixed judging order: coins, cup, back flips.
        EXPECT_EQ(result->levelTaskResults[0].taskType, LevelTaskType::TASK_COLLECT_COINS);
        // The five raised here, and any the standing vehicle touched on the route.
        EXPECT_GE(result->levelTaskResults[0].valueAchieved, 5.0f);
        // Five coins reach the third threshold of 1, 3, 5, so extra coins touched on the way
        // cannot change the stars. The cup's thresholds are all 1, so one cup gives three stars.
        // One back flip meets 1 but not 2 and gives one star. The sum is 3 + 3 + 1 = 7, and 7 / 3
        // = 2.33 rounds up to 3.
        EXPECT_EQ(result->levelTaskResults[0].stars, 3);
        EXPECT_EQ(result->levelTaskResults[1].taskType, LevelTaskType::TASK_COLLECT_EPISODE_ITEM);
        EXPECT_EQ(result->levelTaskResults[1].stars, 3);
        EXPECT_EQ(result->levelTaskResults[2].taskType, LevelTaskType::TASK_EVO_BACKFLIP);
        EXPECT_EQ(result->levelTaskResults[2].stars, 1);
        EXPECT_EQ(result->stars, 3);  // ceil(7 / 3)

        // Time stands still after the end.
        const float elapsed = GameTimerController::TIME_ELAPSED;
        // Half a second more of steps, which a timer still running would show.
        game.Step(30);
        EXPECT_FLOAT_EQ(GameTimerController::TIME_ELAPSED, elapsed);
        EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E01, 6);
        EXPECT_EQ(game.test().log().Count(Engine::LogLevel::Error), 0) << game.test().Errors();
        EXPECT_TRUE(game.test().log().Contains(Engine::LogLevel::Info,
                                               "[UnlockAndSaveNextLevel:E01] lastUnlockedLevelNum->5"));
        EXPECT_TRUE(game.test().log().Contains(
            Engine::LogLevel::Info, "[UnlockAndSaveNextLevel:E01] GameSettings.UNLOCKED_LEVELS_NUM_E01->6"));
    }

    const nlohmann::json file = ReadStoreFile(dir.path);
    // Read from the raw file, not through PersistManager, so the key names, the value types and
    // the layout are pinned as well as the values.
    EXPECT_EQ(file["ints"]["_unlocked_episode_leveles_1"], 6);
    EXPECT_EQ(file["ints"]["_episode_cups_achieved_1"], 2);
    // One entry for each of the episode's twenty levels, counted from zero: level 5 is the fifth
    // entry, at index 4.
    EXPECT_EQ(file["strings"]["_episode_stars_achieved_1"], "0,0,0,0,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(file["ints"]["_episode_locked_1"], 0);

    // A second store on the same folder plays the part of the next launch. The static settings are
    // reset after the store is set and before they are initialised, so the values checked below
    // must come from the file and not from the level just played.
    Engine::FilePlayerPrefs reopened(dir.path);
    reopened.Load();
    PersistManager::SetStore(&reopened);
    GameSettings::ResetToInitialValues();
    GameSettings::InitEpisodeStarsList();
    GameSettings::InitUnlockedLevelsNum();
    EXPECT_EQ(GameSettings::GetLevelStars(GameEpisode::E01, 5), 3);
    EXPECT_EQ(GameSettings::GetEpisodeStarsSum(1), 3);
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E01, 6);
    EXPECT_EQ(PersistManager::GetIntParam("_episode_cups_achieved_1", 0), 2);
    // The manager holds a plain pointer to this local store, so it has to be cleared before the
    // store goes out of scope.
    PersistManager::SetStore(nullptr);
}

TEST(GameSceneFlowTest, WithoutStartPopupPlayBeginsAtOnceAndOnlyTheFirstEndCounts) {
    GameHarness game;
    game.UseLevels(FixtureLevels());
    PersistManager::SaveIntParam("_unlocked_episode_leveles_1", 5);
    game.Start();
    // Set after Start and before PlayLevel, as the level reads it when it begins.
    GameSettings::SHOW_START_GAME_POPUP = false;
    game.PlayLevel(GameEpisode::E01, 5);
    ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);
    // The request to skip the popup holds for one level only; the flag is back on once play has
    // begun.
    EXPECT_TRUE(GameSettings::SHOW_START_GAME_POPUP);

    const auto& channels = game.channels();
    for (int i = 0; i < 5; ++i) channels.itemCollect->RaiseEvent(1, CollectableType::COIN);
    channels.evolution->RaiseEvent(1, EvolutionType::EVO_BACKFLIP);
    channels.itemCollect->RaiseEvent(1, CollectableType::EPISODE_ITEM);
    // Two reports in one frame: the vehicle is destroyed, then the finish is crossed.
    channels.gameEnded->RaiseEvent(GameEndedStatus::FAILED_VEHICLE_DESTROYED);
    // The first report has already moved the state to STATE_ENDED, so this one arrives outside
    // play.
    channels.gameEnded->RaiseEvent(GameEndedStatus::PASSED);

    const GameEndResult* result = GameController::Instance->GetGameEndResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, GameEndResult::Status::WIN);  // coins, cup and flip do not depend on the end
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_ENDED);
    // The destroyed vehicle does not cost the win: level 6 is unlocked just as after a crossed
    // finish.
    EXPECT_EQ(PersistManager::GetIntParam("_unlocked_episode_leveles_1", 0), 6);
}

TEST(GameSceneFlowTest, ReportsOutsidePlayAreDroppedAndALossRecordsNothing) {
    GameHarness game;
    auto levels = FixtureLevels();
    // Index 0 is level 5, and the task must be added before the levels are moved into the game.
    // The wait further down allows 60 * 32 = 1920 steps, or 32 s, which leaves two seconds beyond
    // this 30 s limit.
    levels->levelsE01[0]->levelTasks.levelTasks.push_back(Task(LevelTaskType::TASK_TIME_LIMIT, 30, 0, 0, 0));
    game.UseLevels(std::move(levels));
    PersistManager::SaveIntParam("_unlocked_episode_leveles_1", 5);
    game.Start();
    game.PlayLevel(GameEpisode::E01, 5);
    ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_BEFORE_PLAY);

    game.channels().gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_BEFORE_PLAY);
    // No result exists until a level has really ended, so callers have to expect null.
    EXPECT_EQ(GameController::Instance->GetGameEndResult(), nullptr);

    game.runtime().FindObjectOfType<GameScene>()->CloseStartGamePopup();
    GameController::Instance->PauseGame();
    // The same report while paused must not end the level either, or the countdown below would
    // have nothing left to end.
    game.channels().gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_PAUSED);
    GameController::Instance->ResumeGame();
    // The countdown needs game time to run at normal speed, whatever scale the pause left behind.
    game.runtime().time().SetTimeScale(1.0f);

    // The 30 s limit runs out: the timer itself ends the level.
    ASSERT_TRUE(game.test().StepUntil([] { return GameController::GameStateValue() == GameState::STATE_ENDED; },
                                      60 * 32));
    const GameEndResult* result = GameController::Instance->GetGameEndResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, GameEndResult::Status::LOSE);
    EXPECT_TRUE(result->IsTimeOutFailed());
    EXPECT_FLOAT_EQ(GameTimerController::TIME_REMAINING, 0.0f);
    EXPECT_EQ(PersistManager::GetIntParam("_unlocked_episode_leveles_1", 0), 5);
    // The default comes back because the key was never written: a loss stores no star list at all,
    // not even one of zeros.
    EXPECT_EQ(PersistManager::GetStringParam("_episode_stars_achieved_1", "none"), "none");
}

TEST(GameSceneFlowTest, ReplayStartsWithoutThePopupAndNextAfterLevelTwentyGoesToTheMenu) {
    GameHarness game;
    game.UseLevels(FixtureLevels());
    game.Start();
    game.PlayLevel(GameEpisode::E01, 20);
    // Starts play directly on the controller, without going through the popup.
    GameController::Instance->StartGame();
    game.channels().gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_ENDED);

    // The reference turns false when the old controller is destroyed. Without it the wait below
    // could not tell the new level's controller from the one that has just ended.
    Engine::Ref<GameController> ended(GameController::Instance);
    GameController::Instance->ReplayGame();
    // Replay turns the popup off for the coming level, and the check after the wait shows that the
    // new level has turned it on again.
    EXPECT_FALSE(GameSettings::SHOW_START_GAME_POPUP);
    ASSERT_TRUE(game.test().StepUntil([&] {
        return !ended && GameController::GameStateValue() == GameState::STATE_PLAY;
    }));
    EXPECT_TRUE(GameSettings::SHOW_START_GAME_POPUP);
    ASSERT_TRUE(game.RunUntilScene("GameScene"));

    game.channels().gameEnded->RaiseEvent(GameEndedStatus::PASSED);
    // Level 20 is the last of its episode, so there is no next level to load and the menu follows.
    GameController::Instance->GoToNextLevel();
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_UNKNOWN);
    ASSERT_TRUE(game.RunUntilScene("MenuScene"));
    // The controller goes away with the game scene and must not leave a stale Instance for the
    // menu.
    EXPECT_EQ(GameController::Instance, nullptr);
    EXPECT_EQ(game.test().log().Count(Engine::LogLevel::Error), 0) << game.test().Errors();
}

}  // namespace
}  // namespace Tamberlo
