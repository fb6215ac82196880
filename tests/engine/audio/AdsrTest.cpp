/*
 * Checks the envelope level as a function of time since note-on and gate length, then that bad
 * settings are refused. LevelAt is read without calling Validate first, so the two are tested
 * apart. Expected levels follow from straight-line ramps between the stages.
 */
#include "engine/audio/Adsr.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo::Engine {
namespace {

TEST(AdsrTest, LevelFollowsTheEnvelopeAtItsKeyPoints) {
    const Adsr envelope{0.1f, 0.2f, 0.5f, 0.4f};
    struct Case {
        float t;
        float gate;
        float expected;
        const char* where;
    };
    // A release starts from the level reached when the gate ends, not from sustain. With t 0.35
    // and gate 0.2 the decay stands at 0.75, and 0.15 s into the 0.4 s release leaves 1 - 0.375 =
    // 0.625 of it.
    const Case cases[] = {
        {-0.1f, 1.0f, 0.0f, "before note-on"},
        {0.0f, 1.0f, 0.0f, "note-on"},
        {0.05f, 1.0f, 0.5f, "half way up the attack"},
        {0.1f, 1.0f, 1.0f, "end of attack"},
        {0.2f, 1.0f, 0.75f, "half way down the decay"},
        {0.3f, 1.0f, 0.5f, "end of decay"},
        {0.9f, 1.0f, 0.5f, "sustain"},
        {1.0f, 1.0f, 0.5f, "release begins"},
        {1.2f, 1.0f, 0.25f, "half way through the release"},
        {1.4f, 1.0f, 0.0f, "end of release"},
        {3.0f, 1.0f, 0.0f, "long after"},
        {0.05f, 0.05f, 0.5f, "released during the attack"},
        {0.25f, 0.05f, 0.25f, "releasing from the attack's level"},
        {0.45f, 0.05f, 0.0f, "that release has ended"},
        {0.35f, 0.2f, 0.75f * 0.625f, "releasing from the decay's level"},
    };
    for (const Case& c : cases) EXPECT_NEAR(envelope.LevelAt(c.t, c.gate), c.expected, 1e-5f) << c.where;
}

TEST(AdsrTest, ZeroLengthStagesJumpInsteadOfDividingByZero) {
    const Adsr envelope{0.0f, 0.0f, 0.6f, 0.0f};
    EXPECT_FLOAT_EQ(envelope.LevelAt(0.0f, 1.0f), 0.6f);
    EXPECT_FLOAT_EQ(envelope.LevelAt(0.5f, 1.0f), 0.6f);
    // A time equal to the gate already counts as release, so a zero release is silent at that very
    // instant.
    EXPECT_FLOAT_EQ(envelope.LevelAt(1.0f, 1.0f), 0.0f);
    const Adsr pluck{0.0f, 0.5f, 0.0f, 0.0f};
    EXPECT_FLOAT_EQ(pluck.LevelAt(0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(pluck.LevelAt(0.25f, 1.0f), 0.5f);
}

TEST(AdsrTest, ValidateNamesTheFieldThatIsOutOfRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Adsr envelope;
        const char* field;
    };
    // Each row spoils one field, so the expected name is not in doubt. NaN has its own rows
    // because it compares false with both bounds.
    const Case cases[] = {
        {{-0.1f, 0.1f, 0.5f, 0.1f}, "attack"},  {{nan, 0.1f, 0.5f, 0.1f}, "attack"},
        {{0.1f, -1.0f, 0.5f, 0.1f}, "decay"},   {{0.1f, 0.1f, 1.5f, 0.1f}, "sustain"},
        {{0.1f, 0.1f, -0.1f, 0.1f}, "sustain"}, {{0.1f, 0.1f, nan, 0.1f}, "sustain"},
        {{0.1f, 0.1f, 0.5f, -0.1f}, "release"},
    };
    for (const Case& c : cases) {
        try {
            c.envelope.Validate();
            ADD_FAILURE() << "accepted an envelope with a bad " << c.field;
        } catch (const ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ArgumentName(), c.field);
        }
    }
    // Zero times and a sustain of 1 are allowed edges. The extra parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_NO_THROW((Adsr{0.0f, 0.0f, 1.0f, 0.0f}.Validate()));
}

}  // namespace
}  // namespace Tamberlo::Engine
