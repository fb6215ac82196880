// Recording a headless run and playing it back: the replay prints the line of the run.
#include <gtest/gtest.h>

#include "content/LevelCatalogueLoader.h"
#include "devtools/Autopilot.h"
#include "devtools/ReplayClock.h"
#include "devtools/HeadlessLevelRun.h"
#include "devtools/ReplayFile.h"
#include "devtools/ReplayRecorder.h"
#include "engine/core/Runtime.h"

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

TEST(ReplayRunTest, PlayAtTheFrameTheLevelBecomesReadyStartsIt) {
    // A window run's play press can follow the very frame in which the level got ready for it; a
    // press due before that is refused with an error instead of starting a level being set up.
    const std::int64_t play = RecordAutopilot("E01-01", 1, 2.0f).file.events.front().afterFrames;
    std::int64_t ready = -1;
    for (std::int64_t frame = play; frame > play - 10 && ready < 0; --frame) {
        ReplayFile file;
        file.level = *LevelId::Parse("E01-01");
        file.events = {{frame, ReplayEvent::Kind::Play, VehicleButtonType::FRONT},
                       {frame, ReplayEvent::Kind::Press, VehicleButtonType::FRONT}};
        auto settings = Settings("E01-01", 60.0f);
        settings.replay = &file;
        std::string error;
        const auto outcome = HeadlessLevelRun::Run(settings, error);
        if (outcome && outcome->errors.empty()) {
            EXPECT_NE(outcome->ToJsonLine().find("\"verdict\":\"WIN\""), std::string::npos) << frame;
            continue;
        }
        // The first frame that fails must be refused plainly: no half-started level.
        ready = frame + 1;
        EXPECT_FALSE(outcome) << frame << ": " << (outcome ? outcome->ToJsonLine() : error);
        EXPECT_EQ(error, "level E01-01 did not start") << frame;
    }
    EXPECT_GE(ready, 0) << "a play press ten frames early still started the level";
}

TEST(ReplayRunTest, RestartRunsOneSixtiethAndEmptiesTheAccumulator) {
    // Whatever came before, the frame before the level request lasts a sixtieth and the next fixed
    // step starts from nothing, so a frame of one step length runs exactly one step.
    const float before[] = {0.0f, 0.005f, 0.0199f, 0.021f, 0.3333f};
    for (float seconds : before) {
        Engine::Runtime runtime(7);
        runtime.Frame(0.0137f);
        runtime.Frame(seconds);
        ReplayClock::Restart(runtime, 5);
        EXPECT_EQ(runtime.time().unscaledDeltaTime(), ReplayClock::kRestartFrameSeconds) << seconds;
        const double fixed = runtime.time().fixedTime();
        EXPECT_NEAR(runtime.time().time() - fixed, 0.0, 1e-6) << seconds;
        runtime.Frame(runtime.time().fixedDeltaTime() * 0.999f);
        EXPECT_EQ(runtime.time().fixedTime(), fixed) << seconds;
        runtime.Frame(runtime.time().fixedDeltaTime() * 0.002f);
        EXPECT_GT(runtime.time().fixedTime(), fixed) << seconds;
        Engine::Runtime fresh(5);
        EXPECT_EQ(runtime.random().Value(), fresh.random().Value()) << seconds;
        EXPECT_EQ(runtime.time().fixedDeltaTime(), Engine::Time::kDefaultFixedDeltaTime);
    }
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
