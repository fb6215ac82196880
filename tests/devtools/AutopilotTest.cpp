#include "devtools/Autopilot.h"

#include <memory>

#include <gtest/gtest.h>

#include "content/LevelCatalogueLoader.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/LevelTaskType.h"
#include "devtools/HeadlessLevelRun.h"
#include "support/GameHarness.h"

namespace Tamberlo {
namespace {

HeadlessLevelRun::Settings AutopilotRun(const char* level) {
    HeadlessLevelRun::Settings settings;
    settings.level = *LevelId::Parse(level);
    settings.maxSeconds = 300.0f;
    settings.assetDir = LevelCatalogueLoader::DefaultAssetDir();
    auto autopilot = std::make_shared<Autopilot>();
    settings.driver = [autopilot](Engine::Runtime& runtime) { autopilot->Drive(runtime); };
    return settings;
}

// The tutorial level and the delivery tutorial are won by driving alone.
TEST(AutopilotTest, WinsTheDrivingTutorialsOfTheFirstEpisode) {
    for (const char* level : {"E01-01", "E01-04"}) {
        std::string error;
        const auto outcome = HeadlessLevelRun::Run(AutopilotRun(level), error);
        ASSERT_TRUE(outcome) << error;
        ASSERT_TRUE(outcome->endStatus) << level << " " << outcome->ToJsonLine();
        EXPECT_EQ(*outcome->endStatus, GameEndedStatus::PASSED) << outcome->ToJsonLine();
        ASSERT_TRUE(outcome->result);
        EXPECT_EQ(outcome->result->status, GameEndResult::Status::WIN) << outcome->ToJsonLine();
        EXPECT_GE(outcome->result->stars, 1);
        EXPECT_TRUE(outcome->errors.empty()) << outcome->errors.front();
    }
}

// A level that asks for flips gets them: the vehicle is turned over in the air and lands on its wheels
// often enough to meet the count, and the run is a win.
TEST(AutopilotTest, MakesTheFlipsALevelAsksFor) {
    struct Case {
        const char* level;
        LevelTaskType flip;
    } cases[] = {{"E01-09", LevelTaskType::TASK_EVO_FRONTFLIP},
                 {"E01-12", LevelTaskType::TASK_EVO_BACKFLIP},
                 {"E03-17", LevelTaskType::TASK_EVO_BACKFLIP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::string error;
        const auto outcome = HeadlessLevelRun::Run(AutopilotRun(c.level), error);
        ASSERT_TRUE(outcome) << error;
        ASSERT_TRUE(outcome->result) << outcome->ToJsonLine();
        bool sawFlipTask = false;
        for (const auto& task : outcome->result->levelTaskResults) {
            if (task.taskType != c.flip) continue;
            sawFlipTask = true;
            EXPECT_TRUE(task.passed) << outcome->ToJsonLine();
            EXPECT_GE(task.valueAchieved, task.minimalValueToAchieve) << outcome->ToJsonLine();
        }
        EXPECT_TRUE(sawFlipTask) << c.level << " no longer asks for that flip: " << outcome->ToJsonLine();
        EXPECT_EQ(outcome->result->status, GameEndResult::Status::WIN) << outcome->ToJsonLine();
    }
}

// Every first-episode level is driven to the finish and, with the stored vehicle, won, the flip levels
// included; E01-19 is not, as the pickup makes its back flips there but no front flip (its solution
// drives the buggy).
struct LevelCase {
    int level;
    bool winnable;
};

class AutopilotLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AutopilotLevelTest, ReachesTheFinish) {
    const int n = GetParam().level;
    const std::string level = (n < 10 ? "E01-0" : "E01-") + std::to_string(n);
    std::string error;
    const auto outcome = HeadlessLevelRun::Run(AutopilotRun(level.c_str()), error);
    ASSERT_TRUE(outcome) << error;
    ASSERT_TRUE(outcome->endStatus) << level << " did not end: " << outcome->ToJsonLine();
    EXPECT_EQ(*outcome->endStatus, GameEndedStatus::PASSED) << outcome->ToJsonLine();
    if (GetParam().winnable) {
        ASSERT_TRUE(outcome->result);
        EXPECT_EQ(outcome->result->status, GameEndResult::Status::WIN) << outcome->ToJsonLine();
        EXPECT_GE(outcome->result->stars, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstEpisode, AutopilotLevelTest,
                         ::testing::Values(LevelCase{1, true}, LevelCase{2, true}, LevelCase{3, true},
                                           LevelCase{4, true}, LevelCase{5, true}, LevelCase{6, true},
                                           LevelCase{7, true}, LevelCase{8, true}, LevelCase{9, true},
                                           LevelCase{10, true}, LevelCase{11, true}, LevelCase{12, true},
                                           LevelCase{13, true}, LevelCase{14, true}, LevelCase{15, true},
                                           LevelCase{16, true}, LevelCase{17, true}, LevelCase{18, true},
                                           LevelCase{19, false}, LevelCase{20, true}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                             return "E01_" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace Tamberlo

namespace Tamberlo {
namespace {

// Through the whole game with the in-memory store: the autopilot wins the first level and the
// unlock and the stars land in the store in their formats.
TEST(AutopilotTest, WinningTheFirstLevelUnlocksTheSecondAndStoresItsStars) {
    Testing::GameHarness game;
    game.Start();
    game.PlayLevel(GameEpisode::E01, 1);
    ASSERT_NE(GameController::Instance, nullptr);
    game.runtime().time().SetTimeScale(1.0f);
    if (GameController::GameStateValue() == GameState::STATE_BEFORE_PLAY) GameController::Instance->StartGame();
    Autopilot autopilot;
    const bool ended = game.test().StepUntil(
        [&] {
            if (GameController::GameStateValue() == GameState::STATE_PLAY) autopilot.Drive(game.runtime());
            return GameController::GameStateValue() == GameState::STATE_ENDED;
        },
        60 * 300);
    ASSERT_TRUE(ended);
    const GameEndResult* result = GameController::Instance->GetGameEndResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->status, GameEndResult::Status::WIN);
    EXPECT_EQ(game.store().GetInt("_unlocked_episode_leveles_1", 0), 2);
    const std::string stars = game.store().GetString("_episode_stars_achieved_1", "");
    EXPECT_EQ(stars, std::to_string(result->stars) + ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
    EXPECT_EQ(GameSettings::UNLOCKED_LEVELS_NUM_E01, 2);
}

}  // namespace
}  // namespace Tamberlo
