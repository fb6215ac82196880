/*
 * Checks how a track of four-part values is read at a given time: a step key holds its value,
 * other keys blend towards the next, and times outside the keys give the nearest end. Both tests
 * read the four-key track from Blink(). The second also carries a remembered span index from call
 * to call, which may speed up the search but must not alter the value.
 */
#include "engine/anim/AnimationTrack.h"

#include <cstddef>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace Tamberlo::Engine {
namespace {

// Compares raw bytes, so that 0.0 and -0.0 count as different, which == would let pass.
bool SameBits(glm::vec4 a, glm::vec4 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

AnimationTrack Blink() {
    AnimationTrack track("", AnimatedProperty::Color);
    track.AddKey(0.0f, {1.0f, 0.0f, 0.0f, 1.0f}, true)
        .AddKey(0.2f, {1.0f, 0.0f, 0.0f, 1.0f})
        .AddKey(0.5f, {0.0f, 0.0f, 1.0f, 0.5f})
        .AddKey(0.7f, {0.0f, 1.0f, 0.0f, 0.0f});
    return track;
}

TEST(AnimationTrackTest, EvaluatesStepsBlendsAndBothEnds) {
    const AnimationTrack track = Blink();
    struct Case {
        float time;
        glm::vec4 expected;
    };
    // At 0.6 the blend is halfway between the keys at 0.5 and 0.7, so blue falls from 1 to 0.5 and
    // alpha from 0.5 to 0.25. A NaN time gives the first key.
    const Case cases[] = {
        {-1.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.1f, {1.0f, 0.0f, 0.0f, 1.0f}},  // held by the step key
        {0.2f, {1.0f, 0.0f, 0.0f, 1.0f}},
        {0.5f, {0.0f, 0.0f, 1.0f, 0.5f}},  // a key's own value, exactly
        {0.6f, {0.0f, 0.5f, 0.5f, 0.25f}},
        {0.7f, {0.0f, 1.0f, 0.0f, 0.0f}},
        {9.0f, {0.0f, 1.0f, 0.0f, 0.0f}},
        {std::numeric_limits<float>::quiet_NaN(), {1.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec4 v = track.Evaluate(c.time);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.expected[i], 1e-6f) << "at " << c.time;
    }
    EXPECT_EQ(AnimationTrack("", AnimatedProperty::LocalScale).Evaluate(0.3f), glm::vec4(0.0f));
}

// A remembered span from another time, another track or no track at all must never change the
// value: forwards, backwards, across a wrap and on key times.
TEST(AnimationTrackTest, ARememberedSpanGivesTheSameBitsAsASearch) {
    const AnimationTrack track = Blink();
    const float times[] = {0.05f, 0.21f, 0.3f, 0.49f, 0.5f, 0.51f, 0.69f, 0.7f, 0.02f, 0.2f, 0.6f, 0.25f, 0.0f, 0.35f};
    std::size_t segment = 0;
    for (const float time : times) {
        EXPECT_TRUE(SameBits(track.Evaluate(time, segment), track.Evaluate(time))) << "at " << time;
        if (time > 0.0f && time < 0.7f) {
            const std::size_t used = segment;
            ASSERT_LT(used + 1, track.keys().size());
            EXPECT_LE(track.keys()[used].time, time);
            EXPECT_GT(track.keys()[used + 1].time, time) << "the span left behind holds the time";
        }
    }
    // For 0.3 s the span starts at key 1. Index 3 is the last key and has none after it, 7 lies
    // past the keys, and adding one to the maximum wraps to 0.
    for (const std::size_t stale : {std::size_t{3}, std::size_t{7}, std::numeric_limits<std::size_t>::max()}) {
        std::size_t hint = stale;
        EXPECT_TRUE(SameBits(track.Evaluate(0.3f, hint), track.Evaluate(0.3f))) << "hint " << stale;
        EXPECT_EQ(hint, 1u) << "hint " << stale;
    }
}

}  // namespace
}  // namespace Tamberlo::Engine
