/*
 * Follows the on-screen steering buttons through pressing and releasing: how the image moves and
 * changes colour per frame, and what is announced on the steering channel. The fixture records
 * announcements, and Make assembles a button while its object is inactive, then activates it.
 * Movement and tint are checked after a single step against a fraction of the remaining distance,
 * which is the frame time times a rate, and again after seconds, when the target should be
 * reached. Boost buttons differ from pedals: they need a tank level and keep their colour.
 */
#include "vehicle/VehicleSteeringButton.h"

#include <gtest/gtest.h>

#include "core/GameChannels.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestRuntime.h"
#include "vehicle/BoostButtonController.h"
#include "vehicle/VehicleTestRig.h"

namespace Tamberlo::Testing {
namespace {

// In both colours red, green and blue are equal, so the tests can compare the red channel alone.
constexpr glm::vec4 kNormal{0.9f, 0.9f, 0.9f, 1.0f};
constexpr glm::vec4 kPressed{0.5f, 0.5f, 0.5f, 1.0f};

class VehicleSteeringButtonTest : public ::testing::Test {
protected:
    TestRuntime t;
    // Built from t, so it must stay declared after it.
    GameChannels channels = GameChannels::CreateIn(t.runtime().assets());
    SteeringRecorder announced;

    void SetUp() override {
        channels.vehicleSteering->ButtonPressed.Add(&announced, &SteeringRecorder::Pressed);
        channels.vehicleSteering->ButtonReleased.Add(&announced, &SteeringRecorder::Released);
    }
    void TearDown() override {
        // announced is destroyed before the runtime, so its handlers are taken off first.
        channels.vehicleSteering->ButtonPressed.Remove(&announced, &SteeringRecorder::Pressed);
        channels.vehicleSteering->ButtonReleased.Remove(&announced, &SteeringRecorder::Released);
    }

    /// A button of a type whose image starts at a given anchored position; the boost one gets a tank.
    VehicleSteeringButton& Make(VehicleButtonType type, glm::vec2 start = {0.0f, 0.0f},
                                float tankLevel = 0.0f) {
        Engine::GameObject& go = t.CreateObject(ToString(type));
        // Activation comes last, once type, image, colour and channel are in place; a field set
        // later would be missed by whatever runs on activation.
        go.SetActive(false);
        auto& image = go.AddComponent<Engine::Image>();
        image.SetColor(kNormal);
        Engine::RectTransform::Of(go).SetAnchoredPosition(start);
        // tankLevel matters for the boost type alone and is ignored for pedals. The boost
        // controller is added ahead of the steering button, so it is already there when the button
        // is created.
        if (type == VehicleButtonType::BOOST)
            go.AddComponent<BoostButtonController>().boostTankLevel = tankLevel;
        auto& button = go.AddComponent<VehicleSteeringButton>();
        button.buttonType = type;
        button.buttonImage = &image;
        button.buttonPressedColor = kPressed;
        button._vehicleSteeringChannel = channels.vehicleSteering;
        go.SetActive(true);
        return button;
    }
    float Dt() { return t.loop().frameSeconds(); }
};

TEST_F(VehicleSteeringButtonTest, EachTypeRestsAndSinksAtItsOwnPlace) {
    struct Case {
        VehicleButtonType type;
        glm::vec2 down;
        glm::vec2 up;
    } cases[] = {{VehicleButtonType::BACK, {160.0f, 160.0f}, {160.0f, 200.0f}},
                 {VehicleButtonType::FRONT, {-160.0f, 160.0f}, {-160.0f, 200.0f}},
                 {VehicleButtonType::BOOST, {60.0f, -15.0f}, {60.0f, 0.0f}}};
    for (const Case& c : cases) {
        VehicleSteeringButton& button = Make(c.type, {0.0f, 0.0f}, 1.0f);
        // Make assigns only the image; the button finds the transform from it by itself.
        ASSERT_EQ(button.buttonTransform, &button.buttonImage->rectTransform());
        EXPECT_EQ(button.DownPosition(), c.down) << ToString(c.type);
        EXPECT_EQ(button.UpPosition(), c.up) << ToString(c.type);
        // Released, it rises at the fast rate.
        t.Step();
        // The image starts at (0, 0), so the remaining distance is the whole of c.up and the first
        // step covers dt * rate of it.
        const glm::vec2 first = c.up * (Dt() * VehicleSteeringButton::kReleaseMoveRate);
        EXPECT_NEAR(button.buttonTransform->anchoredPosition().x, first.x, 1e-3f);
        EXPECT_NEAR(button.buttonTransform->anchoredPosition().y, first.y, 1e-3f);
        t.StepSeconds(1.0f);
        EXPECT_NEAR(glm::length(button.buttonTransform->anchoredPosition() - c.up), 0.0f, 0.01f);
        // Held, it sinks at the slow rate.
        button.ButtonPressed();
        t.Step();
        // The same step formula, now from the raised place towards the lowered one. Both places
        // share their x in all three cases, so y alone shows the movement.
        const glm::vec2 sinking = c.up + (c.down - c.up) * (Dt() * VehicleSteeringButton::kPressRate);
        EXPECT_NEAR(button.buttonTransform->anchoredPosition().y, sinking.y, 1e-3f);
        // Each step covers a share of what is left, so the image nears its target ever more
        // slowly; the slower press rate gets 3 s where the release got 1 s.
        t.StepSeconds(3.0f);
        EXPECT_NEAR(glm::length(button.buttonTransform->anchoredPosition() - c.down), 0.0f, 0.01f);
        button.ButtonReleased();
    }
}

TEST_F(VehicleSteeringButtonTest, AButtonAtRestStaysPutAndReturnsWhenOtherCodeMovesOrTintsIt) {
    // The first case only moves the image, the second only tints it, and the third does both to a
    // boost button, whose colour is then left as other code set it.
    struct Case {
        VehicleButtonType type;
        glm::vec2 moved;
        glm::vec4 tint;
        bool tinted;  // whether the button brings its own colour back
    } cases[] = {{VehicleButtonType::FRONT, {-160.0f, 180.0f}, kNormal, true},
                 {VehicleButtonType::BACK, {160.0f, 200.0f}, kPressed, true},
                 {VehicleButtonType::BOOST, {60.0f, -7.0f}, kPressed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.type));
        VehicleSteeringButton& button = Make(c.type, {0.0f, 0.0f}, 1.0f);
        // Put exactly at rest instead of waiting for it to get close, so the checks below can
        // demand equality.
        button.buttonTransform->SetAnchoredPosition(button.UpPosition());
        t.StepSeconds(0.5f);
        EXPECT_EQ(button.buttonTransform->anchoredPosition(), button.UpPosition());
        EXPECT_EQ(button.buttonImage->color(), kNormal);

        button.buttonTransform->SetAnchoredPosition(c.moved);
        button.buttonImage->SetColor(c.tint);
        t.Step();
        // For the front pedal, 20 units remain from 180 to 200, so one frame lifts it by 20 * dt *
        // rate.
        const glm::vec2 rising = c.moved + (button.UpPosition() - c.moved) *
                                               (Dt() * VehicleSteeringButton::kReleaseMoveRate);
        EXPECT_NEAR(button.buttonTransform->anchoredPosition().y, rising.y, 1e-3f);
        // Colour returns at a rate of its own, separate from the one for movement.
        const float back = Dt() * VehicleSteeringButton::kReleaseColorRate;
        // An untinted pedal starts at its normal colour, so the formula yields 0.9 again; for the
        // boost the tint of 0.5 is expected unchanged.
        EXPECT_NEAR(button.buttonImage->color().r, c.tinted ? c.tint.r + (kNormal.r - c.tint.r) * back : c.tint.r,
                    1e-4f);
        t.StepSeconds(3.0f);
        EXPECT_NEAR(glm::length(button.buttonTransform->anchoredPosition() - button.UpPosition()), 0.0f, 0.01f);
        EXPECT_NEAR(button.buttonImage->color().r, c.tinted ? kNormal.r : c.tint.r, 1e-3f);
    }
}

TEST_F(VehicleSteeringButtonTest, APedalIsTintedWhileHeldAndTheBoostNever) {
    VehicleSteeringButton& pedal = Make(VehicleButtonType::FRONT);
    VehicleSteeringButton& boost = Make(VehicleButtonType::BOOST, {0.0f, 0.0f}, 1.0f);
    pedal.ButtonPressed();
    boost.ButtonPressed();
    t.Step();
    const float fraction = Dt() * VehicleSteeringButton::kPressRate;
    // Pressing uses one rate for both movement and colour: red goes from 0.9 to 0.9 - 0.4 *
    // fraction in the first frame.
    EXPECT_NEAR(pedal.buttonImage->color().r, kNormal.r + (kPressed.r - kNormal.r) * fraction, 1e-4f);
    t.StepSeconds(3.0f);
    EXPECT_NEAR(pedal.buttonImage->color().r, kPressed.r, 1e-3f);
    // Exact equality, because the boost colour is not merely back at its old value but was left
    // alone.
    EXPECT_EQ(boost.buttonImage->color(), kNormal);
    pedal.ButtonReleased();
    boost.ButtonReleased();
    t.Step();
    const float back = Dt() * VehicleSteeringButton::kReleaseColorRate;
    EXPECT_NEAR(pedal.buttonImage->color().r, kPressed.r + (kNormal.r - kPressed.r) * back, 1e-3f);
    t.StepSeconds(2.0f);
    EXPECT_NEAR(pedal.buttonImage->color().r, kNormal.r, 1e-3f);
    EXPECT_EQ(boost.buttonImage->color(), kNormal);
}

// A press on an empty tank marks the button as held but neither starts the boost nor announces the
// press. Its release is announced all the same, so two presses and two releases give three events.
TEST_F(VehicleSteeringButtonTest, PressesAndReleasesAreAnnouncedAndAnEmptyTankStartsNoBoost) {
    using B = VehicleButtonType;
    VehicleSteeringButton& back = Make(B::BACK);
    VehicleSteeringButton& empty = Make(B::BOOST, {0.0f, 0.0f}, 0.0f);
    back.ButtonPressed();
    EXPECT_TRUE(back.pressed);
    back.ButtonReleased();
    EXPECT_FALSE(back.pressed);
    empty.ButtonPressed();
    EXPECT_TRUE(empty.pressed);  // shown as held
    EXPECT_FALSE(empty.GetComponent<BoostButtonController>()->IsBoostPressed());
    empty.ButtonReleased();
    const std::vector<std::pair<B, bool>> expected{{B::BACK, true}, {B::BACK, false}, {B::BOOST, false}};
    EXPECT_EQ(announced.events, expected);

    // Cleared so that the second list holds the events of the fuelled button alone.
    announced.events.clear();
    VehicleSteeringButton& fuelled = Make(B::BOOST, {0.0f, 0.0f}, 0.5f);
    fuelled.ButtonPressed();
    EXPECT_TRUE(fuelled.GetComponent<BoostButtonController>()->IsBoostPressed());
    fuelled.ButtonReleased();
    EXPECT_FALSE(fuelled.GetComponent<BoostButtonController>()->IsBoostPressed());
    const std::vector<std::pair<B, bool>> boosted{{B::BOOST, true}, {B::BOOST, false}};
    EXPECT_EQ(announced.events, boosted);
}

TEST_F(VehicleSteeringButtonTest, AnUnknownTypeIsRejectedAtCreation) {
    // No button in these tests has the value 5. The rejection does not escape from Make but shows
    // up as an error in the log.
    Make(static_cast<VehicleButtonType>(5));
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "Argument out of range: buttonType")) << t.Errors();
}

}  // namespace
}  // namespace Tamberlo::Testing
