/*
 * Covers the conversion of seconds into a minutes and seconds face, and the HUD clock that writes
 * this face to a label. The first three tests call ClockReading directly. The others set the
 * static timer values and the game state, step the runtime and read the label, since the clock
 * refreshes during physics steps and not when a timer value is assigned.
 */
#include "ui/game/hud/TimeUI.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/GameController.h"
#include "core/GameTimerController.h"
#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Label.h"
#include "support/TestRuntime.h"
#include "ui/game/hud/ClockReading.h"
#include "ui/game/hud/HudTestRig.h"

namespace Tamberlo {
namespace {

TEST(ClockReadingTest, WritesWholeMinutesAndSecondsZeroPadded) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Fractions are cut off, not rounded: 59.9 stays "00:59". Minutes are not carried into hours,
    // so 6000 s is 6000 / 60 = 100 minutes and the field grows to three digits. Negative times and
    // NaN read as zero.
    const Case cases[] = {
        {0.0f, "00:00"},   {0.99f, "00:00"},   {9.5f, "00:09"},
        {59.9f, "00:59"},  {60.0f, "01:00"},   {61.0f, "01:01"},
        {599.0f, "09:59"}, {3600.0f, "60:00"}, {6000.0f, "100:00"},
        {-0.01f, "00:00"}, {-75.0f, "00:00"},  {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClockReading::Of(c.seconds).text, c.text) << c.seconds;

    // 125.5 s is two minutes, or 120 s, plus 5.5 s, of which the whole 5 is kept. The numbers are
    // floats but hold whole values.
    const ClockReading reading = ClockReading::Of(125.5f);
    EXPECT_EQ(reading.minutes, 2.0f);
    EXPECT_EQ(reading.seconds, 5.0f);
}

// NumbersOf gives the numbers without building the text, and WriteText adds the text later.
// Together they must match what Of produces in one go.
TEST(ClockReadingTest, NumbersMatchTheFullReadingAndCompareByFace) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    for (float t : {0.0f, 0.5f, 59.99f, 60.0f, 125.5f, 6000.0f, -3.0f, nan, infinity}) {
        const ClockReading numbers = ClockReading::NumbersOf(t);
        const ClockReading full = ClockReading::Of(t);
        EXPECT_TRUE(numbers.text.empty()) << t;
        // NaN is not equal to itself, so for the NaN input this holds only because the stored time
        // is something other than NaN.
        EXPECT_EQ(numbers.time, full.time) << t;
        // Written on a copy, which leaves the reading under test with its empty text.
        ClockReading written = numbers;
        written.WriteText();
        EXPECT_EQ(written.text, full.text) << t;
    }

    struct Case {
        float a, b;
        bool same;
    };
    // Two times match when their whole minutes and whole seconds both agree: 59.5 and 59.99 are
    // both "00:59", while 61 and 1 share the seconds but not the minute. -5 and NaN match zero
    // because they show zero. An infinite time does not even match itself.
    const Case cases[] = {
        {0.0f, 0.99f, true},  {0.99f, 1.0f, false},  {59.5f, 59.99f, true}, {59.99f, 60.0f, false},
        {61.0f, 1.0f, false}, {-5.0f, 0.0f, true},   {nan, 0.0f, true},     {infinity, infinity, false},
        {120.0f, 121.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClockReading::NumbersOf(c.a).SameFaceAs(ClockReading::NumbersOf(c.b)), c.same)
            << c.a << " vs " << c.b;
}

// The general formatter serves as the reference, so WriteText has to agree with it even for
// numbers that no ordinary time yields, such as negative, fractional or NaN parts.
TEST(ClockReadingTest, WrittenFaceIsTheFormattersTextForAnyNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float minutes, seconds;
    };
    // Widths run from one digit to many. 999999936 is the largest float below 1.0e9, as floats of
    // that size are 64 apart, so the two rows sit on either side of the step from nine digits to
    // ten.
    const Case cases[] = {
        {0.0f, 0.0f},      {-0.0f, 0.0f},    {5.0f, 7.0f},     {10.0f, 59.0f},      {99.0f, 9.0f},
        {100.0f, 0.0f},    {12345.0f, 1.0f}, {999999936.0f, 3.0f}, {1.0e9f, 0.0f}, {3.0e12f, 4.0f},
        {2.5f, 3.0f},      {1.0f, 0.49f},    {-1.0f, 0.0f},    {0.0f, -2.0f},       {infinity, nan},
        {nan, 1.0f},
    };
    for (const Case& c : cases) {
        ClockReading reading;
        reading.minutes = c.minutes;
        reading.seconds = c.seconds;
        // Old text must be replaced, not extended.
        reading.text = "left over";
        reading.WriteText();
        EXPECT_EQ(reading.text, Engine::Localization::Format(ClockReading::kFormat, c.minutes, c.seconds))
            << c.minutes << " " << c.seconds;
    }
}

class TimeUITest : public ::testing::Test {
protected:
    struct Face {
        TimeUI* clock;
        Engine::Label* label;
    };

    // With true the clock shows TIME_ELAPSED, with false TIME_REMAINING. The label starts with a
    // placeholder, so a later "00:00" must have been written by the clock itself.
    Face Clock(bool elapsed) {
        Engine::GameObject& object = test_.CreateObject("Clock");
        object.SetActive(false);
        auto& label = object.AddComponent<Engine::Label>();
        label.SetText("template text");
        auto& clock = object.AddComponent<TimeUI>();
        clock.clock = elapsed;
        clock.clockText = &label;
        object.SetActive(true);
        return {&clock, &label};
    }

    // Declared before the runtime, so it is constructed first and destroyed last.
    Testing::HudStatics statics_;
    Testing::TestRuntime test_;
};

TEST_F(TimeUITest, ShowsTheChosenClockOnlyDuringPlay) {
    GameTimerController::TIME_ELAPSED = 61.0f;
    GameTimerController::TIME_REMAINING = 9.5f;
    const Face elapsed = Clock(true);
    const Face remaining = Clock(false);
    Engine::Label* elapsedLabel = elapsed.label;
    Engine::Label* remainingLabel = remaining.label;
    EXPECT_EQ(elapsedLabel->text(), "00:00");
    EXPECT_EQ(remainingLabel->text(), "00:00");

    // The elapsed time is already 61 s here, so a clock that ignored the game state would show
    // "01:01" too early.
    GameController::SetGameStateValue(GameState::STATE_BEFORE_PLAY);
    test_.Step(3);
    EXPECT_EQ(elapsedLabel->text(), "00:00");

    GameController::SetGameStateValue(GameState::STATE_PLAY);
    test_.Step(3);
    EXPECT_EQ(elapsedLabel->text(), "01:01");
    EXPECT_EQ(remainingLabel->text(), "00:09");

    // Paused or ended, the display keeps what it last showed.
    GameTimerController::TIME_ELAPSED = 200.0f;
    // 200 s would read "03:20", so a clock that kept refreshing would be noticed.
    for (GameState state : {GameState::STATE_PAUSED, GameState::STATE_ENDED}) {
        GameController::SetGameStateValue(state);
        test_.Step(3);
        EXPECT_EQ(elapsedLabel->text(), "01:01");
    }

    // Enabling again starts from a clean face.
    remaining.clock->SetEnabled(false);
    remaining.clock->SetEnabled(true);
    // No step is taken in between: enabling itself writes the zero face, even though the game has
    // ended.
    EXPECT_EQ(remainingLabel->text(), "00:00");
}

TEST_F(TimeUITest, FaceFollowsTheTimerStepByStep) {
    const Face elapsed = Clock(true);
    GameController::SetGameStateValue(GameState::STATE_PLAY);
    struct Case {
        float seconds;
        const char* text;
    };
    // Two frames of 1/60 s always hold a 0.02 s physics step, where the clock refreshes.
    // Rising, across minute boundaries, and back down the way a countdown runs.
    const Case cases[] = {
        {0.2f, "00:00"},  {0.99f, "00:00"},   {1.0f, "00:01"},   {1.5f, "00:01"},   {59.99f, "00:59"},
        {60.0f, "01:00"}, {60.5f, "01:00"},   {61.0f, "01:01"},  {60.99f, "01:00"}, {59.0f, "00:59"},
        {0.5f, "00:00"},  {-0.01f, "00:00"},  {6000.0f, "100:00"}, {5999.5f, "99:59"},
    };
    // One clock goes through all rows, so each face must replace the previous one. The order
    // matters: 61.0 to 60.99 steps back one second, 1.0 to 1.5 leaves the face unchanged, and 6000
    // to 5999.5 shrinks "100:00" to "99:59".
    for (const Case& c : cases) {
        GameTimerController::TIME_ELAPSED = c.seconds;
        test_.Step(2);
        EXPECT_EQ(elapsed.label->text(), c.text) << c.seconds;
    }
}

TEST_F(TimeUITest, FaceReplacesTextWrittenElsewhereEvenWhenTheTimeStandsStill) {
    GameController::SetGameStateValue(GameState::STATE_PLAY);
    GameTimerController::TIME_ELAPSED = 75.0f;
    const Face elapsed = Clock(true);
    test_.Step(2);
    ASSERT_EQ(elapsed.label->text(), "01:15");

    // The timer stays at 75 s, so the clock cannot skip the write merely because its own reading
    // is unchanged; it has to notice that the label differs.
    elapsed.label->SetText("stale");
    test_.Step(2);
    EXPECT_EQ(elapsed.label->text(), "01:15");

    // Re-enabling writes "00:00"; the unchanged time must still be shown again at the next step.
    elapsed.clock->SetEnabled(false);
    elapsed.clock->SetEnabled(true);
    // Confirms that the face really was reset; without this the last check could pass on the old
    // text.
    ASSERT_EQ(elapsed.label->text(), "00:00");
    test_.Step(2);
    EXPECT_EQ(elapsed.label->text(), "01:15");

    // A display attached after the clock went live still receives the face at zero.
    Engine::GameObject& late = test_.CreateObject("LateClock");
    auto& label = late.AddComponent<Engine::Label>();
    label.SetText("template text");
    auto& clock = late.AddComponent<TimeUI>();
    clock.clock = true;
    GameTimerController::TIME_ELAPSED = 0.0f;
    // The clock runs here with no label attached and must cope with that. Its reading is already
    // zero when the label arrives, so the placeholder has to be replaced although the face has not
    // changed.
    test_.Step(2);
    clock.clockText = &label;
    test_.Step(2);
    EXPECT_EQ(label.text(), "00:00");
}

// The remaining time is not set here, while the elapsed time is 42 s. A clock that picked the
// wrong timer would show "00:42".
TEST_F(TimeUITest, ALevelWithoutLimitShowsNoRemainingTime) {
    const Face remaining = Clock(false);
    GameController::SetGameStateValue(GameState::STATE_PLAY);
    GameTimerController::TIME_ELAPSED = 42.0f;
    test_.StepSeconds(1.0f);
    EXPECT_EQ(remaining.label->text(), "00:00");
}

}  // namespace
}  // namespace Tamberlo
