/*
 * Tests the on-screen driving buttons together with the keyboard and gamepad input that holds
 * them. Input is injected, a step lets it reach the buttons, and a recorder listening on the
 * steering channel notes presses and releases in order. The tests compare that record with the
 * expected pairs of button and state, next to the buttons' own pressed flags. Boost needs a filled
 * tank, so tests that expect its press to be announced raise the play state first.
 */
#include "content/vehicles/DrivingControls.h"

#include <gtest/gtest.h>

#include "content/vehicles/KeyboardDriving.h"
#include "core/GameChannels.h"
#include "core/GameStateChannel.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestRuntime.h"
#include "vehicle/BoostButtonController.h"
#include "vehicle/VehicleSteeringButton.h"
#include "vehicle/VehicleTestRig.h"

namespace Tamberlo::Testing {
namespace {

using B = VehicleButtonType;

// The controls on a canvas laid out for a 1920 x 1080 screen, where canvas units are pixels with y up.
class DrivingControlsTest : public ::testing::Test {
protected:
    TestRuntime t;
    // The order of declaration counts: the channels and the input come from the runtime of t,
    // which has to exist before them.
    GameChannels channels = GameChannels::CreateIn(t.runtime().assets());
    Engine::Input& input = Engine::Input::Of(t.runtime());
    SteeringRecorder announced;
    DrivingControls::Controls controls;

    void SetUp() override {
        input.SetScreenSize({1920, 1080});
        Engine::GameObject& canvas = t.CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        controls = DrivingControls::Build(canvas, channels);
        channels.vehicleSteering->ButtonPressed.Add(&announced, &SteeringRecorder::Pressed);
        channels.vehicleSteering->ButtonReleased.Add(&announced, &SteeringRecorder::Released);
        t.Step();
    }
    void TearDown() override {
        // The channel was given the address of the recorder, so both listeners are taken off while
        // the recorder still exists.
        channels.vehicleSteering->ButtonPressed.Remove(&announced, &SteeringRecorder::Pressed);
        channels.vehicleSteering->ButtonReleased.Remove(&announced, &SteeringRecorder::Released);
    }
    /// Screen pixel of the centre of a button.
    static glm::vec2 Centre(const VehicleSteeringButton& button) {
        const auto corners = button.buttonTransform->GetWorldCorners();
        const glm::vec2 canvasPoint = (corners[0] + corners[2]) * 0.5f;
        // Canvas y runs upwards and pixel y downwards, so it is mirrored at the screen height:
        // canvas y 200 becomes pixel y 880.
        return {canvasPoint.x, 1080.0f - canvasPoint.y};
    }
    void FillTank() {
        // The change into play makes the tank fill; the time stepped afterwards lets it take
        // effect.
        channels.gameState->RaiseEvent(GameState::STATE_PLAY, GameState::STATE_BEFORE_PLAY);
        t.StepSeconds(0.2f);
    }
};

TEST_F(DrivingControlsTest, BuildsThreeWiredButtons) {
    ASSERT_NE(controls.back, nullptr);
    ASSERT_NE(controls.front, nullptr);
    ASSERT_NE(controls.boost, nullptr);
    EXPECT_EQ(controls.back->buttonType, B::BACK);
    EXPECT_EQ(controls.front->buttonType, B::FRONT);
    EXPECT_EQ(controls.boost->buttonType, B::BOOST);
    for (VehicleSteeringButton* b : {controls.back, controls.front, controls.boost})
        EXPECT_EQ(b->_vehicleSteeringChannel, channels.vehicleSteering);
    EXPECT_EQ(controls.tank->_boostButton, controls.boost);
    EXPECT_EQ(controls.tank->_gameStateChannel, channels.gameState);
    EXPECT_EQ(controls.boost->GetComponent<BoostButtonController>(), controls.tank);
    // The pedals sit in the lower corners, the boost beside the front pedal.
    EXPECT_LT(Centre(*controls.back).x, 400.0f);
    EXPECT_GT(Centre(*controls.front).x, 1520.0f);
    // Pixel y grows downwards, so more than 700 of 1080 means the lower part of the screen. The
    // front pedal's limit of 1520 mirrors the 400 of the back pedal: 1920 - 400.
    EXPECT_GT(Centre(*controls.back).y, 700.0f);
    EXPECT_LT(Centre(*controls.boost).x, Centre(*controls.front).x);
    EXPECT_GT(Centre(*controls.boost).x, Centre(*controls.back).x);
}

TEST_F(DrivingControlsTest, KeysAndTriggersHoldTheButtons) {
    struct Case {
        const char* what;
        std::function<void(bool)> hold;
        B button;
    } cases[] = {
        {"Right", [&](bool down) { input.InjectKey(SDLK_RIGHT, down); }, B::FRONT},
        {"D", [&](bool down) { input.InjectKey(SDLK_d, down); }, B::FRONT},
        {"Left", [&](bool down) { input.InjectKey(SDLK_LEFT, down); }, B::BACK},
        {"A", [&](bool down) { input.InjectKey(SDLK_a, down); }, B::BACK},
        {"right trigger",
         [&](bool down) { input.InjectGamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, down ? 1.0f : 0.0f); },
         B::FRONT},
        {"left trigger",
         [&](bool down) { input.InjectGamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, down ? 0.8f : 0.0f); },
         B::BACK},
        {"Space", [&](bool down) { input.InjectKey(SDLK_SPACE, down); }, B::BOOST},
        {"pad A", [&](bool down) { input.InjectGamepadButton(SDL_CONTROLLER_BUTTON_A, down); }, B::BOOST},
    };
    FillTank();
    for (const Case& c : cases) {
        announced.events.clear();
        c.hold(true);
        // Held for three frames on purpose: a button that stays down has to be announced once, not
        // in each frame.
        t.Step(3);
        c.hold(false);
        t.Step();
        const std::vector<std::pair<B, bool>> expected{{c.button, true}, {c.button, false}};
        EXPECT_EQ(announced.events, expected) << c.what;
    }
}

TEST_F(DrivingControlsTest, SpaceStartsNoBoostWhileTheTankIsEmpty) {
    input.InjectKey(SDLK_SPACE, true);
    t.Step();
    EXPECT_TRUE(controls.boost->pressed);
    EXPECT_TRUE(announced.events.empty());
    input.InjectKey(SDLK_SPACE, false);
    t.Step();
    // The release is announced although no press was, so a listener must cope with a release that
    // has no press before it.
    const std::vector<std::pair<B, bool>> expected{{B::BOOST, false}};
    EXPECT_EQ(announced.events, expected);
}

TEST_F(DrivingControlsTest, TwoFingersHoldTwoButtons) {
    FillTank();
    // Different pointer ids stand for different fingers, and letting go of the first must leave
    // the button of the second held.
    input.InjectPointerDown(1, Centre(*controls.back));
    input.InjectPointerDown(2, Centre(*controls.boost));
    t.Step();
    EXPECT_TRUE(controls.back->pressed);
    EXPECT_TRUE(controls.boost->pressed);
    EXPECT_TRUE(controls.tank->IsBoostPressed());
    input.InjectPointerUp(1, Centre(*controls.back));
    t.Step();
    EXPECT_FALSE(controls.back->pressed);
    EXPECT_TRUE(controls.boost->pressed);
    input.InjectPointerUp(2, Centre(*controls.boost));
    t.Step();
    const std::vector<std::pair<B, bool>> expected{
        {B::BACK, true}, {B::BOOST, true}, {B::BACK, false}, {B::BOOST, false}};
    EXPECT_EQ(announced.events, expected);
}

TEST_F(DrivingControlsTest, SwitchingTheKeysOffLetsGoOfWhatTheyHeld) {
    input.InjectKey(SDLK_RIGHT, true);
    t.Step();
    ASSERT_TRUE(controls.front->pressed);
    controls.keyboard->SetEnabled(false);
    // No step in between: switching off releases the button within the call itself, while the key
    // is still down.
    EXPECT_FALSE(controls.front->pressed);
    const std::vector<std::pair<B, bool>> expected{{B::FRONT, true}, {B::FRONT, false}};
    EXPECT_EQ(announced.events, expected);
}

}  // namespace
}  // namespace Tamberlo::Testing
