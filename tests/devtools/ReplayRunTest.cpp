// Recording a headless run and playing it back: the replay prints the line of the run.
#include <gtest/gtest.h>

#include "content/LevelCatalogueLoader.h"
#include "devtools/Autopilot.h"
#include "devtools/HeadlessLevelRun.h"
#include "devtools/ReplayFile.h"
#include "devtools/ReplayRecorder.h"

namespace Tamberlo {
namespace {

HeadlessLevelRun::Settings Settings(const char* level, float seconds) {
    HeadlessLevelRun::Settings settings;
    settings.level = *LevelId::Parse(level);
    settings.maxSeconds = seconds;
    settings.assetDir = LevelCatalogueLoader::DefaultAssetDir();
    return settings;
}

std::string Replay(const ReplayFile& file, float seconds) {
    auto settings = Settings("E01-01", seconds);
    settings.replay = &file;
    std::string error;
    const auto outcome = HeadlessLevelRun::Run(settings, error);
    EXPECT_TRUE(outcome) << error;
    return outcome ? outcome->ToJsonLine() : error;
}

struct Recorded {
    ReplayFile file;
    std::string line;
};

Recorded RecordAutopilot(const char* level, std::uint64_t seed, float seconds) {
    auto settings = Settings(level, seconds);
    settings.seed = seed;
    Autopilot autopilot;
    settings.driver = [&autopilot](Engine::Runtime& runtime) { autopilot.Drive(runtime); };
    ReplayRecorder recorder;
    settings.recorder = &recorder;
    std::string error;
    const auto outcome = HeadlessLevelRun::Run(settings, error);
    EXPECT_TRUE(outcome) << error;
    return {recorder.file(), outcome ? outcome->ToJsonLine() : error};
}

TEST(ReplayRunTest, RecordedRunsReplayToTheirOwnLine) {
    // A won level, one with the police and coins, and one stopped part way (an unfinished line).
    const struct {
        const char* level;
        std::uint64_t seed;
        float seconds;
    } cases[] = {{"E01-01", 1, 300.0f}, {"E03-03", 4, 300.0f}, {"E02-05", 2, 6.0f}};
    for (const auto& c : cases) {
        const Recorded recorded = RecordAutopilot(c.level, c.seed, c.seconds);
        ASSERT_FALSE(recorded.file.events.empty()) << c.level;
        EXPECT_EQ(recorded.file.events.front().kind, ReplayEvent::Kind::Play) << c.level;
        EXPECT_EQ(recorded.file.result, recorded.line) << c.level;
        // Through the text, as --replay reads it.
        std::string error;
        const auto file = ReplayFile::Parse(recorded.file.ToText(), c.level, error);
        ASSERT_TRUE(file) << error;
        const std::string first = Replay(*file, c.seconds);
        EXPECT_EQ(first, recorded.line) << c.level;
        EXPECT_EQ(Replay(*file, c.seconds), first) << c.level;
    }
}

TEST(ReplayRunTest, PressesAreReplayedAtTheirFrames) {
    // A hand-made run: full throttle from the start wins the first level, doing nothing does not,
    // and letting go half way gets less far in the same time than holding on.
    // The play button works once the start popup is up: at the frame a recorded run pressed it.
    const std::int64_t play = RecordAutopilot("E01-01", 1, 2.0f).file.events.front().afterFrames;
    ReplayFile hold;
    hold.level = *LevelId::Parse("E01-01");
    hold.events = {{play, ReplayEvent::Kind::Play, VehicleButtonType::FRONT},
                   {play + 1, ReplayEvent::Kind::Press, VehicleButtonType::FRONT}};
    ReplayFile idle = hold;
    idle.events.pop_back();
    ReplayFile letGo = hold;
    letGo.events.push_back({play + 200, ReplayEvent::Kind::Release, VehicleButtonType::FRONT});

    const std::string held = Replay(hold, 60.0f);
    EXPECT_NE(held.find("\"verdict\":\"WIN\""), std::string::npos) << held;
    const std::string idled = Replay(idle, 5.0f);
    EXPECT_NE(idled.find("\"status\":\"UNFINISHED\""), std::string::npos) << idled;
    const std::string released = Replay(letGo, 60.0f);
    EXPECT_NE(released, held);
}

TEST(ReplayRunTest, IrregularFrameLengthsAreFollowed) {
    // The same actions under window-like frame times give a run of their own, repeatably.
    Recorded recorded = RecordAutopilot("E01-01", 1, 300.0f);
    recorded.file.frameSeconds.assign(4000, 0.0f);
    for (std::size_t i = 0; i < recorded.file.frameSeconds.size(); ++i)
        recorded.file.frameSeconds[i] = (i % 3 == 0) ? 0.031f : 0.0123f;
    const std::string first = Replay(recorded.file, 300.0f);
    EXPECT_EQ(Replay(recorded.file, 300.0f), first);
    EXPECT_NE(first, recorded.line);
}

}  // namespace
}  // namespace Tamberlo
