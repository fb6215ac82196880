/*
 * Drives tweens through a test runtime one frame at a time and checks the values they write, when
 * they complete and how they end early. A test creates objects, starts a tween through the static
 * Tween calls, then steps the runtime by fixed amounts, since elapsed frame time is what moves a
 * tween. Tests share the fixture's runtime and coin, except where a loop builds a separate runtime
 * for each case so that counts and logs start fresh. Step sizes such as 0.25 are exact in binary,
 * so their sums land exactly on a duration.
 */
#include "engine/anim/Tween.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Ease.h"
#include "engine/anim/TweenSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

class TweenTest : public ::testing::Test {
protected:
    // Total simulated time is count times seconds, so Frames(2, 0.25f) carries a one-second tween
    // to its halfway point.
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) t.runtime().Frame(seconds);
    }
    int Active() { return TweenSystem::Of(t.runtime()).activeCount(); }

    Testing::TestRuntime t;
    // Must stay declared after t, because members initialise in declaration order and this one is
    // created through t.
    GameObject& coin = t.CreateObject("Coin");
};

TEST_F(TweenTest, MoveLocalEndsExactlyOnTheTargetAndCompletesOnce) {
    // A start such as 0.1 has no exact float form, so start plus difference could miss the target
    // by a rounding error. The exact comparisons below therefore require the final value to be the
    // target itself.
    coin.transform().SetLocalPosition({0.1f, 0.3f, 0.0f});
    const glm::vec3 to(13.7f, 7.3f, 0.0f);
    int completions = 0;
    glm::vec3 seenAtCompletion(0.0f);
    Tween::MoveLocal(coin.transform(), to, 0.7f).OnComplete([&] {
        ++completions;
        seenAtCompletion = coin.transform().localPosition();
    });

    // 40 frames come to about 0.667 s, just short of 0.7 s. The next 20 bring the total to about 1
    // s, well past the end.
    Frames(40, 1.0f / 60.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_NE(coin.transform().localPosition(), to);
    Frames(20, 1.0f / 60.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(coin.transform().localPosition(), to);
    EXPECT_EQ(seenAtCompletion, to) << "OnComplete runs after the final value is set";
    // Further frames after the end would expose a repeated completion or a tween that stayed
    // registered.
    Frames(30, 1.0f / 60.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, EasesShapeTheMidpoint) {
    struct Case {
        Ease ease;
        float midpoint;
    };
    // The back eases leave the 0 to 1 range: OutBack at the midpoint gives 10 + 10 * 1.0876975 =
    // 20.876975, above the end value, and InBack gives about 9.123, below the start.
    const Case cases[] = {{Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},
                          {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},    {Ease::OutCubic, 0.875f},
                          {Ease::OutBack, 1.0876975f}, {Ease::InBack, -0.0876975f}};
    for (const Case& c : cases) {
        Testing::TestRuntime rt;
        GameObject& owner = rt.CreateObject("Owner");
        // Lies outside anything these eases produce, so a setter that is never called cannot pass
        // by chance.
        float value = -100.0f;
        Tween::Value(owner, 10.0f, 20.0f, 1.0f, [&](float v) { value = v; }).SetEase(c.ease);
        rt.runtime().Frame(0.25f);
        rt.runtime().Frame(0.25f);
        EXPECT_NEAR(value, 10.0f + 10.0f * c.midpoint, 1e-4f) << ToString(c.ease);
        EXPECT_FLOAT_EQ(EaseProgress(c.ease, 0.0f), 0.0f) << ToString(c.ease);
        EXPECT_FLOAT_EQ(EaseProgress(c.ease, 1.0f), 1.0f) << ToString(c.ease);
        rt.runtime().Frame(0.25f);
        rt.runtime().Frame(0.25f);
        EXPECT_EQ(value, 20.0f) << ToString(c.ease);
    }
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad) {
    float value = 0.0f;
    Tween::Value(coin, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    Frames(2, 0.25f);
    // OutQuad at half time is 0.75, whereas a linear default would give 0.5 and fail.
    EXPECT_NEAR(value, EaseProgress(Ease::OutQuad, 0.5f), 1e-6f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsFrozen) {
    GameObject& panel = t.CreateObject("Panel");
    t.time().SetTimeScale(0.0f);
    bool scaledDone = false;
    bool unscaledDone = false;
    Tween::MoveLocal(coin.transform(), {5.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] { scaledDone = true; });
    Tween::ScaleLocal(panel.transform(), glm::vec3(2.0f), 0.5f).SetUnscaled(true).OnComplete([&] {
        unscaledDone = true;
    });
    // 0.75 s of real frame time outlasts both 0.5 s tweens, so only the zero time scale can hold
    // the coin at its origin.
    Frames(3, 0.25f);
    EXPECT_EQ(coin.transform().localPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(scaledDone);
    EXPECT_EQ(panel.transform().localScale(), glm::vec3(2.0f));
    EXPECT_TRUE(unscaledDone);
}

TEST_F(TweenTest, DestroyingTheTargetMidTweenEndsItSilently) {
    struct Case {
        bool immediate;
        const char* how;
    };
    for (const Case c : {Case{true, "DestroyImmediate"}, Case{false, "Destroy"}}) {
        Testing::TestRuntime rt;
        GameObject& target = rt.CreateObject("Coin");
        int completions = 0;
        int setterCalls = 0;
        Tween::MoveLocal(target.transform(), {3.0f, 3.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
        Tween::Value(target, 0.0f, 1.0f, 1.0f, [&](float) { ++setterCalls; });
        rt.runtime().Frame(0.25f);
        if (c.immediate) {
            rt.runtime().DestroyImmediate(target);
        } else {
            rt.runtime().Destroy(target);
        }
        const int callsAtDestroy = setterCalls;
        // Eight frames add 2 s, enough for both one-second tweens to have finished had they
        // survived the destroy.
        for (int i = 0; i < 8; ++i) rt.runtime().Frame(0.25f);
        EXPECT_EQ(completions, 0) << c.how;
        // A deferred destroy may leave the target alive for one more update, hence the allowance
        // of one extra setter call.
        EXPECT_LE(setterCalls, callsAtDestroy + 1) << c.how << ": at most the frame of a deferred destroy";
        EXPECT_EQ(TweenSystem::Of(rt.runtime()).activeCount(), 0) << c.how;
        EXPECT_EQ(rt.log().Count(LogLevel::Error), 0) << rt.Errors();
    }
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompleting) {
    bool completed = false;
    // Linear makes the stopping point easy to predict: half of 8 is 4, where the default ease
    // would already have reached 6.
    TweenHandle handle = Tween::MoveLocal(coin.transform(), {8.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    handle.OnComplete([&] { completed = true; });
    Frames(2, 0.25f);
    EXPECT_TRUE(handle.IsActive());
    handle.Kill();
    Frames(6, 0.25f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(handle.IsActive());
    EXPECT_NEAR(coin.transform().localPosition().x, 4.0f, 1e-5f);
    // An ended handle must still accept calls. Adding a completion callback at this point must not
    // fire it on the spot either.
    handle.Kill();
    handle.SetEase(Ease::OutBack).OnComplete([&] { completed = true; });
    EXPECT_FALSE(completed) << "calls on an ended tween do nothing";
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST_F(TweenTest, ADurationOfZeroOrLessLandsAtTheNextFrame) {
    for (const float seconds : {0.0f, -1.0f}) {
        Testing::TestRuntime rt;
        GameObject& target = rt.CreateObject("Target");
        int completions = 0;
        Tween::ScaleLocal(target.transform(), glm::vec3(0.25f), seconds).OnComplete([&] { ++completions; });
        // A frame of zero length shows that landing needs an update but no elapsed time, for a
        // negative duration as well as for zero.
        rt.runtime().Frame(0.0f);
        EXPECT_EQ(target.transform().localScale(), glm::vec3(0.25f)) << seconds;
        EXPECT_EQ(completions, 1) << seconds;
    }
}

TEST_F(TweenTest, OnCompleteMayChainAnotherTween) {
    GameObject& other = t.CreateObject("Other");
    bool secondDone = false;
    Tween::MoveLocal(coin.transform(), {1.0f, 0.0f, 0.0f}, 0.5f).OnComplete([&] {
        Tween::MoveLocal(other.transform(), {0.0f, 2.0f, 0.0f}, 0.5f).OnComplete([&] { secondDone = true; });
    });
    // The first tween ends on the second of these frames, and its callback starts the next one
    // during that same update. Had the new tween also been advanced by that frame, other would
    // already have moved.
    Frames(2, 0.25f);
    EXPECT_EQ(other.transform().localPosition(), glm::vec3(0.0f)) << "the chained tween starts next frame";
    Frames(2, 0.25f);
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(other.transform().localPosition(), glm::vec3(0.0f, 2.0f, 0.0f));
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndOtherTweensGoOn) {
    GameObject& other = t.CreateObject("Other");
    Tween::Value(coin, 0.0f, 1.0f, 0.5f, [](float v) {
        // With the default ease the first frame reaches half time and passes 0.75, so the setter
        // throws at once. Were the tween kept alive, the second frame would throw again and log a
        // second error.
        if (v > 0.4f)
            throw std::runtime_error("bad setter");
    });
    Tween::MoveLocal(other.transform(), {1.0f, 1.0f, 1.0f}, 1.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(other.transform().localPosition(), glm::vec3(1.0f));
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "bad setter")) << t.Errors();
    // The log entry has to name the owning object, so that a failing callback can be traced to it.
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "'Coin'"));
    EXPECT_EQ(t.log().Count(LogLevel::Error), 1) << "the failed tween ended";
}

TEST_F(TweenTest, EaseProgressClampsItsInput) {
    for (const Ease ease : {Ease::Linear, Ease::OutBack, Ease::InOutQuad}) {
        // Exact equality matters here: unclamped, Linear would return -0.5 and 1.5 for these two
        // inputs.
        EXPECT_EQ(EaseProgress(ease, -0.5f), 0.0f) << ToString(ease);
        EXPECT_EQ(EaseProgress(ease, 1.5f), 1.0f) << ToString(ease);
    }
}

}  // namespace
}  // namespace Tamberlo::Engine
