/*
 * Checks the test support itself: how the headless loop turns seconds into frames, when StepUntil
 * stops, and that scene loading and log capture work. The frame counter and the unscaled time
 * serve as the measure of what really ran.
 */
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include "support/HookRecorder.h"

namespace Tamberlo::Testing {
namespace {

TEST(HeadlessLoopTest, StepsWholeFramesOfTheFrameLength) {
    struct Case {
        float frameSeconds;
        float seconds;
        int expectedFrames;
    };
    // A part of a frame counts as a whole one: 0.51 s at 60 frames a second is 30.6 frames, so 31
    // run. Zero and negative lengths run none.
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f, 60}, {1.0f / 60.0f, 0.5f, 30}, {1.0f / 60.0f, 0.51f, 31}, {0.02f, 1.0f, 50},
        {1.0f / 30.0f, 0.01f, 1}, {1.0f / 60.0f, 0.0f, 0},  {1.0f / 60.0f, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameSeconds << " s frames, " << c.seconds << " s");
        TestRuntime t(c.frameSeconds);
        t.StepSeconds(c.seconds);
        EXPECT_EQ(t.time().frameCount(), c.expectedFrames);
        EXPECT_EQ(t.loop().framesStepped(), c.expectedFrames);
        EXPECT_NEAR(t.time().unscaledTime(), c.expectedFrames * static_cast<double>(c.frameSeconds), 1e-5);
    }
}

TEST(HeadlessLoopTest, StepUntilChecksBeforeEachFrameAndStopsAtTheLimit) {
    TestRuntime t;
    EXPECT_TRUE(t.StepUntil([] { return true; }, 10));
    EXPECT_EQ(t.time().frameCount(), 0);
    EXPECT_TRUE(t.StepUntil([&] { return t.time().frameCount() == 4; }, 10));
    EXPECT_EQ(t.time().frameCount(), 4);
    EXPECT_FALSE(t.StepUntil([] { return false; }, 5));
    EXPECT_EQ(t.time().frameCount(), 9);
    // A frame length of zero selects the default instead of stopping time.
    t.loop().SetFrameSeconds(0.0f);
    EXPECT_FLOAT_EQ(t.loop().frameSeconds(), Engine::HeadlessLoop::kDefaultFrameSeconds);
    t.loop().SetFrameSeconds(0.1f);
    t.Step(2);
    // Nine default frames give 0.15 s and two of 0.1 s add 0.2 s, so changing the length leaves
    // past time alone.
    EXPECT_NEAR(t.time().unscaledTime(), 9.0 / 60.0 + 0.2, 1e-5);
}

TEST(TestRuntimeTest, LoadsScenesAndCapturesTheLog) {
    // Declared before the runtime so that it outlives the recorder, which keeps a pointer to it.
    HookJournal j;
    TestRuntime t;
    auto& recorder = t.Spawn<HookRecorder>("Noisy", j, "noisy");
    recorder.onDestroy = [](HookRecorder&) { Engine::Log::Warning("going away"); };
    Engine::Scene& scene = t.LoadScene("Level", [](Engine::Scene& s) { s.CreateGameObject("Thing"); });
    EXPECT_EQ(&t.runtime().scenes().GetActiveScene(), &scene);
    EXPECT_NE(t.runtime().Find("Thing"), nullptr);
    t.runtime().DestroyImmediate(recorder.gameObject());
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Warning, "going away"));
}

}  // namespace
}  // namespace Tamberlo::Testing
