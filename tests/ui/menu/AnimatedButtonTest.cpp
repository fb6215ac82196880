// The game's interface button: the press animation, the click a moment later in real time, and the
// half second in which further taps are ignored.
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "support/TestRuntime.h"
#include "ui/menu/AnimatedButton.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::TestRuntime;

// At 0.05 s a frame, the two frames of a Tap take 0.1 s, which the timing tests below subtract or
// count on.
constexpr float kFrame = 1.0f / 20.0f;
// The middle of a 1920 x 1080 screen, where the button sits.
constexpr glm::vec2 kMiddle{960.0f, 540.0f};

// The trigger can start the press from whatever state is current, and the end of its 0.15 s clip
// leads back to Idle, so a press lasts three frames of kFrame.
std::shared_ptr<const Engine::AnimatorController> PressAnimation() {
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddTrigger("Pressed");
    controller->AddState("Idle", std::make_shared<Engine::AnimationClip>("Idle", 0.0f));
    controller->AddState("Pressed", std::make_shared<Engine::AnimationClip>("Pressed", 0.15f));
    controller->AddAnyStateTransition("Pressed").WhenTrigger("Pressed");
    controller->AddTransition("Pressed", "Idle").WhenClipEnds();
    return controller;
}

class AnimatedButtonTest : public ::testing::Test {
protected:
    // Builds a 400 x 200 button under a canvas so that kMiddle falls on it, and runs one frame
    // before the test body starts to tap.
    AnimatedButtonTest() : t(kFrame) {
        GameObject& canvasObject = t.CreateObject("Canvas");
        canvasObject.AddComponent<Engine::Canvas>();
        buttonObject = &t.CreateObject("Button");
        buttonObject->transform().SetParent(&canvasObject.transform(), false);
        Engine::RectTransform& rect = Engine::RectTransform::Of(*buttonObject);
        rect.SetSizeDelta({400.0f, 200.0f});
        buttonObject->AddComponent<Engine::Image>();
        animator = &buttonObject->AddComponent<Engine::Animator>();
        // Unscaled time keeps the press animation running when a test sets the time scale to zero.
        animator->SetUpdateMode(Engine::AnimatorUpdateMode::Unscaled);
        animator->SetController(PressAnimation());
        button = &buttonObject->AddComponent<AnimatedButton>();
        button->onClick().AddListener([this] { ++clicks; });
        t.Step();
    }

    // A press and a release over the button, in two frames.
    void Tap() {
        // Press and release are injected in separate frames with the same pointer id, so they pair
        // up as one click. On return the release has been handled, but the delayed click is still
        // to come.
        auto& input = Engine::Input::Of(t.runtime());
        input.InjectPointerDown(1, kMiddle);
        t.Step();
        input.InjectPointerUp(1, kMiddle);
        t.Step();
    }

    TestRuntime t;
    GameObject* buttonObject = nullptr;
    Engine::Animator* animator = nullptr;
    AnimatedButton* button = nullptr;
    int clicks = 0;
};

TEST_F(AnimatedButtonTest, TapPlaysPressedAndClicksAfterItsRealDelayWhileFrozen) {
    // With game time stopped, the click can only arrive by real time: it is absent one frame after
    // Tap and present after the second.
    t.time().SetTimeScale(0.0f);
    Tap();
    EXPECT_TRUE(button->blockInput);
    EXPECT_TRUE(animator->IsInState("Pressed"));
    EXPECT_EQ(clicks, 0);
    // The tap belongs to the frame whose start delivered it: 0.1 s have passed after one more frame.
    t.StepSeconds(0.05f);
    EXPECT_EQ(clicks, 0) << "the click waits for the press to show";
    t.StepSeconds(0.05f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AnimatedButtonTest, TapsWithinHalfASecondOfTheFirstAreIgnored) {
    struct Case {
        float gapSeconds;
        int clicks;
    };
    for (const Case c : {Case{0.3f, 1}, Case{0.6f, 2}}) {
        SCOPED_TRACE(c.gapSeconds);
        clicks = 0;
        // One second outlasts the half-second block left by the previous case, so each case starts
        // with a button that accepts taps.
        t.StepSeconds(1.0f);
        Tap();
        // The second Tap spends 0.1 s of the gap itself. For 0.3 s the wait is 0.2 s and the
        // second tap is ignored; for 0.6 s it is 0.5 s and both taps count.
        t.StepSeconds(c.gapSeconds - 2 * kFrame);
        Tap();
        // Leaves time for the delayed click of the second tap to arrive before the count is read.
        t.StepSeconds(0.5f);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(AnimatedButtonTest, RejectedClicksNeitherClickNorBlock) {
    Engine::PointerEventData right;
    right.button = Engine::PointerButton::Right;
    // Calls the handler directly, without the input system, so the mouse button is the only reason
    // for the refusal.
    button->OnPointerClick(right);
    t.StepSeconds(0.3f);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->blockInput);

    button->interactable = false;
    Tap();
    t.StepSeconds(0.3f);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->blockInput);

    button->interactable = true;
    // This release comes 0.4 s after the refused one, inside the half second, so it would be
    // swallowed if a refused tap started the block.
    Tap();
    t.StepSeconds(0.3f);
    EXPECT_EQ(clicks, 1) << "a later accepted tap is not held back";
}

TEST_F(AnimatedButtonTest, HidingTheButtonBeforeItsClickDropsItAndShowingItAgainAcceptsATapAtOnce) {
    Tap();
    // The click is still two frames away here. The waits of 0.3 s while hidden and again after
    // showing are both longer than that delay, so a click that survived would be counted.
    buttonObject->SetActive(false);
    t.StepSeconds(0.3f);
    buttonObject->SetActive(true);
    t.StepSeconds(0.3f);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->blockInput);

    Tap();
    t.StepSeconds(0.3f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AnimatedButtonTest, TapOnAPictureOverTheButtonReachesTheButton) {
    GameObject& icon = t.CreateObject("Icon");
    // The picture is a child of the button and has no click handler of its own, so a tap that
    // lands on it has to be passed up to the parent.
    icon.transform().SetParent(&buttonObject->transform(), false);
    Engine::RectTransform::Of(icon).SetSizeDelta({100.0f, 100.0f});
    icon.AddComponent<Engine::Image>();
    Tap();
    t.StepSeconds(0.3f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(AnimatedButtonTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    AnimatedButton::ButtonClickedEvent event;
    int after = 0;
    event.AddListener([] { throw std::runtime_error("broken handler"); });
    event.AddListener([&] { ++after; });
    // The new event replaces the one the fixture listens to, so this test counts in its own
    // variable. The throwing handler is added first, to show that the second still gets its turn.
    button->SetOnClick(event);
    Tap();
    t.StepSeconds(0.3f);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "broken handler"));
}

}  // namespace
}  // namespace Tamberlo
