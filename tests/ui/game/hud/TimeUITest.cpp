#include "ui/game/hud/TimeUI.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/GameController.h"
#include "core/GameTimerController.h"
#include "engine/core/GameObject.h"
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
    const Case cases[] = {
        {0.0f, "00:00"},   {0.99f, "00:00"},   {9.5f, "00:09"},
        {59.9f, "00:59"},  {60.0f, "01:00"},   {61.0f, "01:01"},
        {599.0f, "09:59"}, {3600.0f, "60:00"}, {6000.0f, "100:00"},
        {-0.01f, "00:00"}, {-75.0f, "00:00"},  {std::numeric_limits<float>::quiet_NaN(), "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClockReading::Of(c.seconds).text, c.text) << c.seconds;

    const ClockReading reading = ClockReading::Of(125.5f);
    EXPECT_EQ(reading.minutes, 2.0f);
    EXPECT_EQ(reading.seconds, 5.0f);
}

class TimeUITest : public ::testing::Test {
protected:
    struct Face {
        TimeUI* clock;
        Engine::Label* label;
    };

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

    GameController::SetGameStateValue(GameState::STATE_BEFORE_PLAY);
    test_.Step(3);
    EXPECT_EQ(elapsedLabel->text(), "00:00");

    GameController::SetGameStateValue(GameState::STATE_PLAY);
    test_.Step(3);
    EXPECT_EQ(elapsedLabel->text(), "01:01");
    EXPECT_EQ(remainingLabel->text(), "00:09");

    // Paused or ended, the display keeps what it last showed.
    GameTimerController::TIME_ELAPSED = 200.0f;
    for (GameState state : {GameState::STATE_PAUSED, GameState::STATE_ENDED}) {
        GameController::SetGameStateValue(state);
        test_.Step(3);
        EXPECT_EQ(elapsedLabel->text(), "01:01");
    }

    // Enabling again starts from a clean face.
    remaining.clock->SetEnabled(false);
    remaining.clock->SetEnabled(true);
    EXPECT_EQ(remainingLabel->text(), "00:00");
}

TEST_F(TimeUITest, ALevelWithoutLimitShowsNoRemainingTime) {
    const Face remaining = Clock(false);
    GameController::SetGameStateValue(GameState::STATE_PLAY);
    GameTimerController::TIME_ELAPSED = 42.0f;
    test_.StepSeconds(1.0f);
    EXPECT_EQ(remaining.label->text(), "00:00");
}

}  // namespace
}  // namespace Tamberlo
