/*
 * Plays levels through HeadlessLevelRun::Run with a cap on play seconds and checks what comes
 * back: play time, end status, result and the JSON line. One test also hooks the driver callback
 * to end a level from inside the run.
 */
#include "devtools/HeadlessLevelRun.h"

#include <gtest/gtest.h>

#include "content/LevelCatalogueLoader.h"
#include "core/GameController.h"
#include "core/GameEndedChannel.h"

namespace Tamberlo {
namespace {

// The parsed id is dereferenced unchecked, so the level text must be well formed, such as
// "E01-02".
HeadlessLevelRun::Settings Settings(const char* level, float seconds) {
    HeadlessLevelRun::Settings settings;
    settings.level = *LevelId::Parse(level);
    settings.maxSeconds = seconds;
    settings.assetDir = LevelCatalogueLoader::DefaultAssetDir();
    return settings;
}

TEST(HeadlessLevelRunTest, UnfinishedRunReportsItsPlayTimeAndNoVerdict) {
    std::string error;
    const auto outcome = HeadlessLevelRun::Run(Settings("E01-02", 2.0f), error);
    ASSERT_TRUE(outcome) << error;
    EXPECT_FALSE(outcome->endStatus);
    EXPECT_FALSE(outcome->result);
    // Time advances in whole frames, so the run may miss the limit by one frame of 1/60 s, plus a
    // little float rounding.
    EXPECT_NEAR(outcome->playSeconds, 2.0f, 1.0f / 60.0f + 1e-4f);
    EXPECT_TRUE(outcome->errors.empty());
    const std::string line = outcome->ToJsonLine();
    // rfind with start position 0 can match at the front alone, which makes this a starts-with
    // test.
    EXPECT_EQ(line.rfind("{\"episode\":\"E01\",\"level\":2,\"status\":\"UNFINISHED\",\"verdict\":\"NONE\"", 0), 0u)
        << line;
}

TEST(HeadlessLevelRunTest, SameSettingsGiveTheSameLine) {
    std::string error;
    const auto first = HeadlessLevelRun::Run(Settings("E01-03", 3.0f), error);
    const auto second = HeadlessLevelRun::Run(Settings("E01-03", 3.0f), error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(first->ToJsonLine(), second->ToJsonLine());
}

TEST(HeadlessLevelRunTest, DriverRunsEveryFrameOfPlayAndAnEndIsReported) {
    auto settings = Settings("E01-01", 30.0f);
    int frames = 0;
    settings.driver = [&frames](Engine::Runtime&) {
        // Equality rather than >= raises the event a single time, on the 90th call.
        if (++frames == 90) GameController::Instance->_gameEndedChannel->RaiseEvent(GameEndedStatus::PASSED);
    };
    std::string error;
    const auto outcome = HeadlessLevelRun::Run(settings, error);
    ASSERT_TRUE(outcome) << error;
    // A count still at 90 shows that the driver was not called again once the end had been raised.
    EXPECT_EQ(frames, 90);
    ASSERT_TRUE(outcome->endStatus);
    EXPECT_EQ(*outcome->endStatus, GameEndedStatus::PASSED);
    ASSERT_TRUE(outcome->result);
    EXPECT_NE(outcome->ToJsonLine().find("\"status\":\"PASSED\""), std::string::npos);
}

}  // namespace
}  // namespace Tamberlo
