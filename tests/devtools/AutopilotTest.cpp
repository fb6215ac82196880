#include "devtools/Autopilot.h"

#include <memory>

#include <gtest/gtest.h>

#include "content/LevelCatalogueLoader.h"
#include "devtools/HeadlessLevelRun.h"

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

TEST(AutopilotTest, ReachesTheFinishOfEveryFirstEpisodeLevel) {
    for (int n = 1; n <= 20; ++n) {
        const std::string level = (n < 10 ? "E01-0" : "E01-") + std::to_string(n);
        std::string error;
        const auto outcome = HeadlessLevelRun::Run(AutopilotRun(level.c_str()), error);
        ASSERT_TRUE(outcome) << error;
        ASSERT_TRUE(outcome->endStatus) << level << " did not end: " << outcome->ToJsonLine();
        EXPECT_EQ(*outcome->endStatus, GameEndedStatus::PASSED) << outcome->ToJsonLine();
    }
}

}  // namespace
}  // namespace Tamberlo
