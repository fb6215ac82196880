/*
 * Drives an animator through simulated frames and checks its state, the poses it writes, the
 * events it fires and the warnings it logs. A test puts clips and transitions into a controller,
 * hands that to the animator and steps a test runtime by fixed times. Within a frame a transition
 * is taken first and the clip then advances, so expected values after a change already include one
 * step. Later tests cover poses held after a clip ends: they are written again only where a target
 * differs, while a colour is handed over anew unless its receiver says it still shows it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/IAnimatedColor.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

using Clip = std::shared_ptr<AnimationClip>;

// The clip starts without keys or events, so a state that uses it is timed but poses nothing until
// a test adds some. Without loop it stays at its end once its time has run out.
Clip MakeClip(const char* name, float seconds, bool loop = false) {
    return std::make_shared<AnimationClip>(name, seconds, loop);
}

/// A colour receiver standing in for a sprite renderer or an interface image.
class ColorProbe : public Component, public IAnimatedColor {
public:
    void SetAnimatedColor(glm::vec4 color) override {
        last = color;
        ++calls;
    }
    // Starts at a value that no clip in these tests gives, so a receiver that was not reached
    // cannot pass for one that was.
    glm::vec4 last{-1.0f};
    int calls = 0;
};

/// A receiver that only stores its colour and can say what it shows, as the interface's do.
class StoringProbe : public Component, public IAnimatedColor {
public:
    void SetAnimatedColor(glm::vec4 color) override {
        shown = color;
        ++calls;
    }
    // Exact comparison: a colour counts as shown only when it equals the stored one, and then the
    // animator can leave out the call. Tests also assign shown directly, which stands for other
    // code recolouring the object without raising calls.
    bool ShowsAnimatedColor(glm::vec4 color) const override { return shown == color; }
    bool AnimatedColorRunsCode() const override { return false; }
    glm::vec4 shown{-1.0f};
    int calls = 0;
};

// Gives a test a runtime with one object, Popup, that carries an animator but no controller. Tests
// that compare set-ups from a clean start build their own runtime instead, because state,
// parameters and time scale here last until the test ends.
class AnimatorTest : public ::testing::Test {
protected:
    /// Runs one frame of seconds (the first frame also starts the animator).
    void Frame(float seconds) { t.runtime().Frame(seconds); }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    // SetController enters the default state at once, so the state name can be read before the
    // first frame; the clip's time only moves with frames.
    Animator& Start(std::shared_ptr<AnimatorController> controller) {
        animator.SetController(std::move(controller));
        return animator;
    }
    int Warnings() { return t.log().Count(LogLevel::Warning); }

    // Declared in the order they depend on each other: the object is created in the runtime and
    // the animator on the object. Both references are dead once a test destroys Popup, so such
    // tests look it up by name through the runtime afterwards.
    Testing::TestRuntime t;
    GameObject& root = t.CreateObject("Popup");
    Animator& animator = root.AddComponent<Animator>();
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndAdvancesItsClip) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Idle", MakeClip("idle", 1.0f)).AddState("Open", MakeClip("open", 2.0f));
    EXPECT_EQ(controller->defaultState(), "Idle") << "the first state is the default until one is named";
    controller->SetDefaultState("Open");
    Start(controller);

    EXPECT_EQ(animator.currentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_TRUE(animator.IsInState("Open"));
    EXPECT_FALSE(animator.IsInState("Idle"));
    // Two frames of 0.25 s make 0.5 s of a 2 s clip, so a quarter. Had the first frame only
    // started the animator without advancing it, this would read 0.125.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, ATriggerTakesOneTransitionAndIsConsumedByIt) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Go");
    controller->AddState("Idle", MakeClip("idle", 1.0f))
        .AddState("A", MakeClip("a", 1.0f))
        .AddState("B", MakeClip("b", 1.0f));
    // Both transitions wait for the same trigger, so a trigger left set after the step from Idle
    // to A would show up as B within the next frames.
    controller->AddTransition("Idle", "A").WhenTrigger("Go");
    controller->AddTransition("A", "B").WhenTrigger("Go");
    Start(controller);

    animator.SetTrigger("Go");
    Frames(5, 0.1f);
    EXPECT_EQ(animator.currentStateName(), "A")
        << "one SetTrigger must not carry the machine through two transitions";

    animator.SetTrigger(Animator::StringToHash("Go"));
    Frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "B");

    animator.Play("A");
    animator.SetTrigger("Go");
    animator.ResetTrigger("Go");
    Frames(3, 0.1f);
    EXPECT_EQ(animator.currentStateName(), "A") << "a reset trigger fires nothing";
    EXPECT_EQ(Warnings(), 0) << t.Errors();
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionUsesIt) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Go");
    controller->AddState("Idle", MakeClip("idle", 1.0f))
        .AddState("A", MakeClip("a", 1.0f))
        .AddState("B", MakeClip("b", 1.0f));
    controller->AddTransition("A", "B").WhenTrigger("Go");
    Start(controller);

    animator.SetTrigger("Go");
    // Idle has no transition on Go, so three frames pass without using it up. Play changes the
    // state but leaves the parameters alone, which is why the trigger still works in A.
    Frames(3, 0.1f);
    EXPECT_EQ(animator.currentStateName(), "Idle");
    animator.Play("A");
    Frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "B") << "the trigger set in Idle was still pending";
}

TEST_F(AnimatorTest, ABoolDrivesTransitionsBothWays) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Collected");
    controller->AddState("Off", MakeClip("off", 1.0f, true)).AddState("On", MakeClip("on", 1.0f, true));
    controller->AddTransition("Off", "On").WhenBool("Collected", true);
    controller->AddTransition("On", "Off").WhenBool("Collected", false);
    Start(controller);
    const std::int32_t collected = Animator::StringToHash("Collected");

    struct Step {
        bool value;
        bool byId;
        const char* expected;
    };
    // The steps run on one animator and alternate the value, so the machine has to move at each
    // one. The last two repeat the first two through the id instead of the name.
    const Step steps[] = {
        {true, false, "On"}, {false, false, "Off"}, {true, true, "On"}, {false, true, "Off"}};
    for (const Step& step : steps) {
        if (step.byId) {
            animator.SetBool(collected, step.value);
        } else {
            animator.SetBool("Collected", step.value);
        }
        EXPECT_EQ(animator.GetBool("Collected"), step.value);
        EXPECT_EQ(animator.GetBool(collected), step.value);
        Frames(4, 0.1f);
        EXPECT_EQ(animator.currentStateName(), step.expected) << "Collected = " << step.value;
    }
}

TEST_F(AnimatorTest, AClipLessStateAtRestStillAnswersEveryLaterChange) {
    // A waiting coin: an empty "Idle" it leaves by a trigger, a bool or Play, however long it waited.
    struct Case {
        const char* name;
        std::function<void(Animator&)> change;
        const char* expected;
    };
    const Case cases[] = {
        {"trigger", [](Animator& a) { a.SetTrigger("Collected"); }, "Collected"},
        {"trigger by id", [](Animator& a) { a.SetTrigger(Animator::StringToHash("Collected")); }, "Collected"},
        {"bool", [](Animator& a) { a.SetBool("Shown", true); }, "Shown"},
        {"play", [](Animator& a) { a.Play("Shown"); }, "Shown"},
        {"new controller", [](Animator& a) {
             auto other = std::make_shared<AnimatorController>();
             other->AddState("Elsewhere", nullptr);
             a.SetController(other);
         }, "Elsewhere"},
    };
    // The one animator is reused, so a new controller must bring back the default state and the
    // default parameters. The bool case leaves Shown true; if that survived, the next case would
    // leave Idle during the 120 frames of waiting.
    for (const Case& c : cases) {
        auto controller = std::make_shared<AnimatorController>();
        controller->AddTrigger("Collected").AddBool("Shown");
        controller->AddState("Idle", nullptr).AddState("Collected", MakeClip("collected", 0.5f));
        controller->AddState("Shown", nullptr);
        controller->AddTransition("Idle", "Collected").WhenTrigger("Collected");
        controller->AddTransition("Idle", "Shown").WhenBool("Shown", true);
        Start(controller);
        Frames(120, 1.0f / 60.0f);
        ASSERT_EQ(animator.currentStateName(), "Idle") << c.name;
        c.change(animator);
        Frames(2, 1.0f / 60.0f);
        EXPECT_EQ(animator.currentStateName(), c.expected) << c.name;
    }
}

TEST_F(AnimatorTest, FromAnyStateATriggerRestartsTheStateButAHeldBoolDoesNot) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Pressed").AddBool("Hidden");
    controller->AddState("Idle", MakeClip("idle", 1.0f))
        .AddState("Pressed", MakeClip("pressed", 1.0f))
        .AddState("Hidden", MakeClip("hidden", 1.0f));
    controller->AddAnyStateTransition("Pressed").WhenTrigger("Pressed");
    controller->AddAnyStateTransition("Hidden").WhenBool("Hidden", true);
    Start(controller);

    animator.SetTrigger("Pressed");
    // The trigger is taken in the first of the five frames and that frame also advances the clip,
    // so the state has played 0.5 s of its 1 s.
    Frames(5, 0.1f);
    ASSERT_EQ(animator.currentStateName(), "Pressed");
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5f);
    animator.SetTrigger("Pressed");
    Frame(0.1f);
    EXPECT_NEAR(animator.normalizedTime(), 0.1f, 1e-5f) << "a second press plays the press again";

    // The transition's condition stays true while Hidden is already the current state. Entering it
    // again in each frame would keep the time at 0.1 instead of letting it reach 0.5.
    animator.SetBool("Hidden", true);
    Frames(5, 0.1f);
    ASSERT_EQ(animator.currentStateName(), "Hidden");
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5f)
        << "a bool that stays true must not restart the state";
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndPosesTheFirstKey) {
    auto close = MakeClip("close", 0.5f);
    close->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f)).AddLocalScaleKey("", 0.5f, glm::vec3(0.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Open", MakeClip("open", 1.0f)).AddState("Close", close);
    Start(controller);
    // A scale that neither clip gives. The Open clip has no scale track and leaves it alone, so
    // the 1 seen right after Play can only come from the first key of Close.
    root.transform().SetLocalScale(glm::vec3(3.0f));
    Frame(0.3f);

    animator.Play("Close");
    EXPECT_EQ(animator.currentStateName(), "Close");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f);
    EXPECT_EQ(root.transform().localScale(), glm::vec3(1.0f));
    Frame(0.25f);
    EXPECT_NEAR(root.transform().localScale().x, 0.5f, 1e-6f);
}

TEST_F(AnimatorTest, ClipKeysPoseTheObjectAndItsChildrenAtStartMiddleAndEnd) {
    GameObject& panel = t.CreateObject("Panel");
    panel.transform().SetParent(&root.transform(), false);
    ColorProbe& color = panel.AddComponent<ColorProbe>();
    auto clip = MakeClip("open", 1.0f);
    clip->AddLocalPositionKey("", 0.0f, glm::vec3(0.0f, -2.0f, 0.0f))
        .AddLocalPositionKey("", 1.0f, glm::vec3(4.0f, 2.0f, 1.0f))
        .AddLocalScaleKey("Panel", 0.0f, glm::vec3(0.5f))
        .AddLocalScaleKey("Panel", 1.0f, glm::vec3(1.5f))
        .AddColorKey("Panel", 0.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f))
        .AddColorKey("Panel", 1.0f, glm::vec4(1.0f, 0.5f, 1.0f, 1.0f))
        .AddRotationZKey("Panel", 0.0f, 0.0f)
        .AddRotationZKey("Panel", 1.0f, 90.0f);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Open", clip);
    Start(controller);

    struct Case {
        float advance;  // seconds stepped before the check
        glm::vec3 position;
        float scale;
        glm::vec4 color;
        float degrees;
    };
    // The rows follow on from one another, reaching 0, 0.5, 1.0 and 1.5 s. At 0.5 s the green
    // channel is halfway from 1 to 0.5, so 0.75. The last row lies beyond the 1 s clip and has to
    // repeat the end pose.
    const Case cases[] = {
        {0.0f, {0.0f, -2.0f, 0.0f}, 0.5f, {1.0f, 1.0f, 1.0f, 0.0f}, 0.0f},
        {0.5f, {2.0f, 0.0f, 0.5f}, 1.0f, {1.0f, 0.75f, 1.0f, 0.5f}, 45.0f},
        {0.5f, {4.0f, 2.0f, 1.0f}, 1.5f, {1.0f, 0.5f, 1.0f, 1.0f}, 90.0f},
        {0.5f, {4.0f, 2.0f, 1.0f}, 1.5f, {1.0f, 0.5f, 1.0f, 1.0f}, 90.0f},
    };
    float clock = 0.0f;
    for (const Case& c : cases) {
        // The loop below runs no frame for an advance of zero, so one frame of no time is run here
        // to have the first keys applied.
        if (c.advance == 0.0f)
            Frame(0.0f);
        for (float left = c.advance; left > 0.0f; left -= 0.25f) Frame(0.25f);
        clock += c.advance;
        SCOPED_TRACE("at " + std::to_string(clock) + " s");
        const glm::vec3 p = root.transform().localPosition();
        EXPECT_NEAR(p.x, c.position.x, 1e-5f);
        EXPECT_NEAR(p.y, c.position.y, 1e-5f);
        EXPECT_NEAR(p.z, c.position.z, 1e-5f);
        EXPECT_NEAR(panel.transform().localScale().y, c.scale, 1e-5f);
        EXPECT_NEAR(color.last.g, c.color.g, 1e-5f);
        EXPECT_NEAR(color.last.a, c.color.a, 1e-5f);
        EXPECT_NEAR(panel.transform().localEulerAngles().z, c.degrees, 1e-3f);
    }
    EXPECT_EQ(root.transform().localScale(), glm::vec3(1.0f)) << "untracked properties are left alone";
}

TEST_F(AnimatorTest, StepKeysHoldAndActiveKeysSwitchChildren) {
    GameObject& badge = t.CreateObject("Badge");
    badge.transform().SetParent(&root.transform(), false);
    auto clip = MakeClip("reveal", 1.0f);
    // Active is a switch and not a blend: at 0.25 s the badge is still off, and the key at 0.5 s
    // takes effect in the frame that lands on it.
    clip->AddActiveKey("Badge", 0.0f, false).AddActiveKey("Badge", 0.5f, true);
    // The step key keeps the position at 0 until 1.0 s, where it jumps to 8; a blend would already
    // give 2 at 0.25 s.
    clip->AddLocalPositionKey("Badge", 0.0f, glm::vec3(0.0f), true)
        .AddLocalPositionKey("Badge", 1.0f, glm::vec3(8.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Reveal", clip);
    Start(controller);

    Frame(0.25f);
    EXPECT_FALSE(badge.activeSelf());
    EXPECT_EQ(badge.transform().localPosition(), glm::vec3(0.0f)) << "a step key holds its value";
    Frame(0.25f);
    EXPECT_TRUE(badge.activeSelf());
    Frames(2, 0.25f);
    EXPECT_EQ(badge.transform().localPosition(), glm::vec3(8.0f));
}

TEST_F(AnimatorTest, AColorApplierReplacesTheColourReceivers) {
    ColorProbe& probe = root.AddComponent<ColorProbe>();
    auto clip = MakeClip("fade", 1.0f);
    clip->AddColorKey("", 0.0f, glm::vec4(0.0f)).AddColorKey("", 1.0f, glm::vec4(1.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Fade", clip);
    Start(controller);
    std::vector<std::pair<GameObject*, float>> applied;
    // The applier is set after the controller but before the first frame, so the first colour goes
    // to it as well. The probe on the same object must then receive nothing at all.
    animator.SetColorApplier([&](GameObject& object, glm::vec4 c) { applied.emplace_back(&object, c.a); });

    Frames(2, 0.25f);
    // One colour track gives one call per frame: the first at 0.25 s and the second at 0.5 s,
    // where alpha is 0.5.
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].first, &root);
    EXPECT_FLOAT_EQ(applied[1].second, 0.5f);
    EXPECT_EQ(probe.calls, 0);
}

TEST_F(AnimatorTest, LoopingClipsWrapAndOthersHoldTheirLastPose) {
    struct Case {
        bool loop;
        float x;
        float normalized;
    };
    // Both cases play 1.25 s of a 1 s clip. The looping one shows x = 0.25 from its second pass
    // while normalizedTime goes on counting to 1.25; the other stops at 1.0 for both.
    for (const Case c : {Case{true, 0.25f, 1.25f}, Case{false, 1.0f, 1.0f}}) {
        Testing::TestRuntime rt;
        GameObject& object = rt.CreateObject("Spinner");
        Animator& a = object.AddComponent<Animator>();
        auto clip = MakeClip("spin", 1.0f, c.loop);
        clip->AddLocalPositionKey("", 0.0f, glm::vec3(0.0f))
            .AddLocalPositionKey("", 1.0f, glm::vec3(1.0f, 0.0f, 0.0f));
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Spin", clip);
        a.SetController(controller);
        for (int i = 0; i < 5; ++i) rt.runtime().Frame(0.25f);
        EXPECT_NEAR(object.transform().localPosition().x, c.x, 1e-5f) << "loop " << c.loop;
        EXPECT_NEAR(a.normalizedTime(), c.normalized, 1e-5f) << "loop " << c.loop;
    }
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsFrozen) {
    auto clip = MakeClip("pop", 1.0f);
    clip->AddLocalScaleKey("", 0.0f, glm::vec3(0.0f)).AddLocalScaleKey("", 1.0f, glm::vec3(1.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Pop", clip);
    struct Case {
        AnimatorUpdateMode mode;
        float expected;
    };
    for (const Case c : {Case{AnimatorUpdateMode::Scaled, 0.0f}, Case{AnimatorUpdateMode::Unscaled, 0.5f}}) {
        Testing::TestRuntime rt;
        GameObject& object = rt.CreateObject("Popup");
        Animator& a = object.AddComponent<Animator>();
        a.SetUpdateMode(c.mode);
        a.SetController(controller);
        // A scale of 0 stops only scaled time. The unscaled animator still sees two frames of 0.25
        // s and gets halfway through its 1 s clip, while the scaled one stays on the first key.
        rt.time().SetTimeScale(0.0f);
        rt.runtime().Frame(0.25f);
        rt.runtime().Frame(0.25f);
        EXPECT_NEAR(a.normalizedTime(), c.expected, 1e-6f) << ToString(c.mode);
        EXPECT_NEAR(object.transform().localScale().x, c.expected, 1e-6f) << ToString(c.mode);
    }
}

TEST_F(AnimatorTest, SpeedsScalePlayback) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Fast", MakeClip("fast", 2.0f, true), 2.0f);
    Start(controller);
    // The animator's speed multiplies the state's: 0.25 s * 2.0 * 0.5 gives 0.25 s of clip time,
    // which is 0.125 of the 2 s clip. A negative speed, set further down, becomes 0 and leaves the
    // clip standing still.
    animator.SetSpeed(0.5f);
    Frame(0.25f);
    EXPECT_NEAR(animator.normalizedTime(), 0.125f, 1e-6f);
    animator.SetSpeed(-3.0f);
    EXPECT_EQ(animator.speed(), 0.0f);
    Frame(0.25f);
    EXPECT_NEAR(animator.normalizedTime(), 0.125f, 1e-6f);
}

TEST_F(AnimatorTest, ExitOnClipEndWaitsForTheEndOfTheClip) {
    struct Case {
        bool loop;
        const char* what;
    };
    for (const Case c : {Case{false, "clip that holds"}, Case{true, "looping clip, after one pass"}}) {
        Testing::TestRuntime rt;
        Animator& a = rt.CreateObject("Popup").AddComponent<Animator>();
        auto controller = std::make_shared<AnimatorController>();
        controller->AddState("Open", MakeClip("open", 0.5f, c.loop)).AddState("Idle", MakeClip("idle", 1.0f));
        controller->AddTransition("Open", "Idle").WhenClipEnds();
        a.SetController(controller);

        rt.runtime().Frame(0.25f);
        EXPECT_EQ(a.currentStateName(), "Open") << c.what;
        // This frame lands on the end at 0.5 s, but transitions are decided before the clip
        // advances, so the state changes one frame later and the end pose is seen. For the looping
        // clip, the first full pass counts as the end.
        rt.runtime().Frame(0.25f);
        EXPECT_EQ(a.currentStateName(), "Open") << c.what << ": the end pose is shown first";
        EXPECT_FLOAT_EQ(a.normalizedTime(), 1.0f) << c.what;
        rt.runtime().Frame(0.25f);
        EXPECT_EQ(a.currentStateName(), "Idle") << c.what;
    }
}

TEST_F(AnimatorTest, ExitOnClipEndCombinesWithConditions) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Stay", true);
    controller->AddState("Open", MakeClip("open", 0.5f)).AddState("Idle", MakeClip("idle", 1.0f));
    controller->AddTransition("Open", "Idle").WhenClipEnds().WhenBool("Stay", false);
    Start(controller);
    // After 1 s the 0.5 s clip has long ended, but both conditions must hold and Stay is still
    // true. The end stays reached while the clip is held, so clearing Stay is enough for the next
    // frame to leave.
    Frames(4, 0.25f);
    EXPECT_EQ(animator.currentStateName(), "Open");
    animator.SetBool("Stay", false);
    Frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    auto clip = MakeClip("pulse", 1.0f, true);
    std::vector<std::string> fired;
    clip->AddEvent(0.0f, "start", [&](Animator&) { fired.push_back("start"); });
    clip->AddEvent(0.5f, "middle", [&](Animator& a) {
        EXPECT_EQ(&a, &animator);
        fired.push_back("middle");
    });
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Pulse", clip);
    Start(controller);

    // A frame of no time still fires the event at 0. The next frame starts from that same 0 and
    // must not fire it again, which the single start before the first middle in the list shows.
    Frame(0.0f);
    EXPECT_EQ(fired, std::vector<std::string>{"start"});
    Frames(10, 0.25f);  // through 2.5 s: starts at 0, 1, 2 and middles at 0.5, 1.5, 2.5
    const std::vector<std::string> expected = {"start", "middle", "start", "middle", "start", "middle"};
    EXPECT_EQ(fired, expected);
}

TEST_F(AnimatorTest, AShortLoopFiresItsEventOnEveryPassWithinOneFrame) {
    auto clip = MakeClip("flicker", 0.1f, true);
    int count = 0;
    clip->AddEvent(0.05f, "tick", [&](Animator&) { ++count; });
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Flicker", clip);
    Start(controller);
    // The frame covers three whole passes and 0.02 s of a fourth, so events have to be fired per
    // pass and not per frame; the next tick would come at 0.35 s.
    Frame(0.32f);  // passes the tick at 0.05, 0.15, 0.25
    EXPECT_EQ(count, 3);
}

TEST_F(AnimatorTest, AnEventAtTheEndOfAHeldClipFiresOnce) {
    auto clip = MakeClip("open", 0.5f);
    int count = 0;
    clip->AddEvent(0.5f, "opened", [&](Animator&) { ++count; });
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Open", clip);
    Start(controller);
    // The second frame reaches 0.5 s. In the six that follow the clip stays at that very time, so
    // an event at the current time must not count as passed again.
    Frames(8, 0.25f);
    EXPECT_EQ(count, 1);
}

TEST_F(AnimatorTest, AnEventThatDestroysTheObjectEndsPlaybackSafely) {
    auto clip = MakeClip("vanish", 1.0f);
    int after = 0;
    Runtime& runtime = t.runtime();
    // Both events are due at 0.25 s and run in the order they were added, so the first destroys
    // the object while the second is still waiting in the same frame.
    clip->AddEvent(0.25f, "gone", [&](Animator& a) { runtime.DestroyImmediate(a.gameObject()); });
    clip->AddEvent(0.25f, "late", [&](Animator&) { ++after; });
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Vanish", clip);
    Start(controller);
    Frame(0.3f);
    EXPECT_EQ(after, 0) << "no event may run on a destroyed animator";
    EXPECT_EQ(t.runtime().Find("Popup"), nullptr);
}

// Whether a clip runs other code is remembered per clip; events added while it plays still count.
TEST_F(AnimatorTest, EventsAddedToAPlayingClipFireAndMayEndPlayback) {
    auto clip = MakeClip("sway", 0.5f, true);
    clip->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f)).AddLocalScaleKey("", 0.5f, glm::vec3(2.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Sway", clip);
    Start(controller);
    // Plays 0.3 s before there is an event, so that what the animator remembers about the clip
    // dates from when it had none.
    Frames(3, 0.1f);

    int ticks = 0;
    clip->AddEvent(0.45f, "tick", [&](Animator&) { ++ticks; });
    Frames(5, 0.1f);  // 0.3 s through 0.8 s passes 0.45 once
    EXPECT_EQ(ticks, 1) << "an event added to the clip being played";

    int after = 0;
    Runtime& runtime = t.runtime();
    // Playback is at 0.8 s in a 0.5 s loop. The third pass starts at 1.0 s, so 0.2 s into it is
    // 1.2 s. The tick at 0.95 s comes before that and may fire once more, which is why only the
    // new counter is checked below.
    clip->AddEvent(0.2f, "gone", [&](Animator& a) { runtime.DestroyImmediate(a.gameObject()); });
    clip->AddEvent(0.2f, "late", [&](Animator&) { ++after; });
    Frames(5, 0.1f);  // on to 1.3 s, past 1.2
    EXPECT_EQ(after, 0) << "no event may run on a destroyed animator";
    EXPECT_EQ(t.runtime().Find("Popup"), nullptr);
}

TEST_F(AnimatorTest, AThrowingEventIsLoggedAndPlaybackGoesOn) {
    auto clip = MakeClip("faulty", 1.0f);
    int later = 0;
    clip->AddEvent(0.1f, "broken", [](Animator&) { throw std::runtime_error("boom"); });
    clip->AddEvent(0.2f, "fine", [&](Animator&) { ++later; });
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Faulty", clip);
    Start(controller);
    // Both events fall in this one frame, so the error thrown at 0.1 s must be caught around that
    // event alone for the one at 0.2 s to run. The log has to name the event as well as carry the
    // error's message.
    Frame(0.25f);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "broken")) << t.Errors();
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "boom"));
}

TEST_F(AnimatorTest, ReenablingRestartsTheDefaultStateWithDefaultParameters) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Shown", false);
    controller->AddState("Appear", MakeClip("appear", 1.0f)).AddState("Shown", MakeClip("shown", 1.0f));
    Start(controller);
    animator.SetBool("Shown", true);
    animator.Play("Shown");
    Frame(0.3f);

    // Switching the object off and on is enough for the reset; the checks run before another
    // frame. State, clip time and parameters all go back, so a value needed after enabling again
    // has to be set again.
    root.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(animator.currentStateName(), "Appear");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f);
    EXPECT_FALSE(animator.GetBool("Shown"));
}

TEST_F(AnimatorTest, UnknownNamesWarnOnceEachAndChangeNothing) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Collected").AddTrigger("Pressed");
    controller->AddState("Idle", MakeClip("idle", 1.0f));
    Start(controller);
    Frame(0.25f);

    // Warnings are counted per name and not per call: SetTrigger and ResetTrigger share the one
    // for Presed, so seven calls in a round give six warnings, and the second and third rounds add
    // none.
    for (int i = 0; i < 3; ++i) {
        animator.SetBool("Colected", true);
        animator.SetTrigger("Presed");
        animator.ResetTrigger("Presed");
        animator.SetBool(12345, true);
        animator.Play("Closee");
        EXPECT_FALSE(animator.GetBool("Pressed"));  // a trigger read as a bool
        animator.SetTrigger("Collected");           // a bool fired as a trigger
    }
    EXPECT_EQ(animator.currentStateName(), "Idle");
    const std::vector<std::string> warnings = t.log().Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 6u) << ::testing::PrintToString(warnings);
    for (const char* name :
         {"\"Colected\"", "\"Presed\"", "12345", "\"Closee\"", "\"Pressed\"", "\"Collected\""})
        EXPECT_TRUE(t.log().Contains(LogLevel::Warning, name)) << name;
    EXPECT_TRUE(t.log().Contains(LogLevel::Warning, "'Popup'")) << "the warning names the object";
}

TEST_F(AnimatorTest, WithoutAControllerCallsWarnOnceAndDoNothing) {
    animator.SetTrigger("Pressed");
    animator.Play("Close");
    animator.SetBool("Collected", true);
    Frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "");
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f);
    EXPECT_EQ(Warnings(), 1);
}

TEST_F(AnimatorTest, AMissingPathWarnsOnceAndTheOtherTracksStillPlay) {
    auto clip = MakeClip("open", 1.0f);
    // The path is looked for below the animator's object. A track that finds nothing there is
    // skipped, and with three frames run, a single warning shows that it is not repeated per
    // frame.
    clip->AddLocalScaleKey("Missing/Child", 0.0f, glm::vec3(0.0f))
        .AddLocalScaleKey("", 0.0f, glm::vec3(2.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Open", clip);
    Start(controller);
    Frames(3, 0.1f);
    EXPECT_EQ(root.transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(Warnings(), 1);
    EXPECT_TRUE(t.log().Contains(LogLevel::Warning, "Missing/Child"));
}

// Tells whether the runtime counts the behaviour among those to update at this moment. The list
// holds pointers, so the match is by identity. An animator with nothing to do leaves this list,
// and a change that matters to it must put it back.
bool Listed(Runtime& runtime, const Behaviour& behaviour) {
    const auto& updating = runtime.BehavioursWithHook(Behaviour::kUpdateHook);
    return std::find(updating.begin(), updating.end(), &behaviour) != updating.end();
}

TEST_F(AnimatorTest, AnAnimatorAtRestLeavesTheUpdateAndAChangeBringsItBackAtOnce) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Shown");
    controller->AddState("Idle", nullptr).AddState("Shown", MakeClip("shown", 0.5f));
    controller->AddTransition("Idle", "Shown").WhenBool("Shown", true);
    Start(controller);
    Frames(3, 1.0f / 60.0f);
    EXPECT_FALSE(Listed(t.runtime(), animator)) << "a clip-less state with nothing to do costs nothing";

    animator.SetBool("Shown", false);
    EXPECT_FALSE(Listed(t.runtime(), animator)) << "setting a bool to the value it has changes nothing";

    // The change itself has to put the animator back on the list, before a frame runs, because an
    // animator off the list gets no update in which it could notice the bool.
    animator.SetBool("Shown", true);
    EXPECT_TRUE(Listed(t.runtime(), animator));
    Frame(1.0f / 60.0f);
    EXPECT_EQ(animator.currentStateName(), "Shown") << "taken in the frame of the change";
    // One second is twice the length of the clip, which does not loop. Even after its end the
    // animator stays listed, unlike in the state without a clip above.
    Frames(60, 1.0f / 60.0f);
    EXPECT_TRUE(Listed(t.runtime(), animator)) << "a state with a clip keeps playing";
}

TEST_F(AnimatorTest, AColourReceiverAddedDuringPlaybackIsReached) {
    ColorProbe& first = root.AddComponent<ColorProbe>();
    auto clip = MakeClip("fade", 1.0f, true);
    clip->AddColorKey("", 0.0f, glm::vec4(0.0f)).AddColorKey("", 1.0f, glm::vec4(1.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Fade", clip);
    Start(controller);
    Frames(2, 0.25f);
    // The second receiver arrives between frames, after the animator has already handed colours to
    // the first, so the receivers found earlier cannot be relied on. Its first colour is the one
    // at 0.75 s.
    ColorProbe& second = root.AddComponent<ColorProbe>();
    Frame(0.25f);
    EXPECT_EQ(first.calls, 3);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FLOAT_EQ(second.last.a, 0.75f);
    t.runtime().DestroyImmediate(first);
    Frame(0.25f);
    EXPECT_EQ(second.calls, 2) << "a removed receiver is dropped, the others still reached";
}

// A pose that does not change is not written again (the transform's pose version stays), and a
// pose that does is written in the very frame it changes, as before.
TEST_F(AnimatorTest, AnUnchangedPoseIsLeftAloneAndAChangedOneIsAppliedInItsFrame) {
    auto idle = MakeClip("idle", 0.2f);
    idle->AddLocalPositionKey("", 0.0f, {0, 0, 0}).AddLocalPositionKey("", 0.2f, {1, 0, 0});
    auto hit = MakeClip("hit", 0.2f);
    hit->AddLocalPositionKey("", 0.0f, {5, 0, 0}).AddLocalPositionKey("", 0.2f, {6, 0, 0});
    auto rest = MakeClip("rest", 1.0f);
    rest->AddLocalPositionKey("", 0.0f, {7, 0, 0});
    // The loop peaks at 0.2 s, so with frames of 0.1 s x takes 10.5, 11, 10.5 and then 10 as the
    // pass starts again, each differing from the value before and therefore written.
    auto loop = MakeClip("loop", 0.4f, true);
    loop->AddLocalPositionKey("", 0.0f, {10, 0, 0})
        .AddLocalPositionKey("", 0.2f, {11, 0, 0})
        .AddLocalPositionKey("", 0.4f, {10, 0, 0});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("Hit").AddBool("Loop");
    controller->AddState("Idle", idle).AddState("Hit", hit).AddState("Rest", rest).AddState("Loop", loop);
    controller->AddAnyStateTransition("Hit").WhenTrigger("Hit");
    controller->AddTransition("Hit", "Rest").WhenClipEnds();
    controller->AddTransition("Rest", "Loop").WhenBool("Loop", true);
    controller->AddTransition("Loop", "Idle").WhenBool("Loop", false);
    Start(controller);

    struct Step {
        const char* name;
        std::function<void()> before;
        bool written;
        float x;
    };
    // The steps form one sequence, each starting where the last frame ended. A change made in
    // before shows in the same step's frame with 0.1 s already played: the trigger enters Hit at 5
    // and the frame ends at 5.5. Frozen time leaves the loop at 10.5 and so writes nothing.
    const Step steps[] = {
        {"the first frame of the clip", [] {}, true, 0.5f},
        {"the clip reaches its end", [] {}, true, 1.0f},
        {"a finished clip holds", [] {}, false, 1.0f},
        {"and keeps holding", [] {}, false, 1.0f},
        {"a trigger", [&] { animator.SetTrigger("Hit"); }, true, 5.5f},
        {"the next clip plays on", [] {}, true, 6.0f},
        {"a transition at the clip's end", [] {}, true, 7.0f},
        {"a one-key clip holds", [] {}, false, 7.0f},
        {"a bool", [&] { animator.SetBool("Loop", true); }, true, 10.5f},
        {"a looping clip", [] {}, true, 11.0f},
        {"a looping clip on its way back", [] {}, true, 10.5f},
        {"frozen time", [&] { t.runtime().time().SetTimeScale(0.0f); }, false, 10.5f},
        {"time running again", [&] { t.runtime().time().SetTimeScale(1.0f); }, true, 10.0f},
        {"the bool back", [&] { animator.SetBool("Loop", false); }, true, 0.5f},
        {"the end of that clip", [] {}, true, 1.0f},
        {"held again", [] {}, false, 1.0f},
        {"the object moved by other code", [&] { root.transform().SetLocalPosition({99, 0, 0}); }, true, 1.0f},
    };
    Transform& moved = root.transform();
    for (const Step& step : steps) {
        step.before();
        (void)moved.localToWorldMatrix();  // brings the pose up to date, so that any later write shows
        const std::uint64_t before = moved.poseVersion();
        Frame(0.1f);
        EXPECT_EQ(moved.poseVersion() != before, step.written) << step.name;
        EXPECT_NEAR(moved.localPosition().x, step.x, 1e-4f) << step.name;
    }
}

// Rotation and scale tracks on a child skip an unchanged pose too, and a held clip still takes its
// target back from other code.
TEST_F(AnimatorTest, AHeldPoseOfAChildIsWrittenOnlyWhenItDiffers) {
    GameObject& child = t.CreateObject("Arm");
    child.transform().SetParent(&root.transform(), false);
    auto clip = MakeClip("raise", 0.1f);
    clip->AddRotationZKey("Arm", 0.0f, 0.0f).AddRotationZKey("Arm", 0.1f, 90.0f);
    clip->AddLocalScaleKey("Arm", 0.0f, glm::vec3(1.0f)).AddLocalScaleKey("Arm", 0.1f, glm::vec3(2.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Raise", clip);
    Start(controller);
    Transform& arm = child.transform();
    // Runs the change first and only then takes the version, so that just what the frame itself
    // writes is counted. The matrix is asked for in between to settle the change before the
    // comparison starts.
    const auto written = [&](const std::function<void()>& before) {
        before();
        (void)arm.localToWorldMatrix();
        const std::uint64_t version = arm.poseVersion();
        Frame(0.1f);
        return arm.poseVersion() != version;
    };
    EXPECT_TRUE(written([] {})) << "the clip's end";
    EXPECT_FALSE(written([] {})) << "held";
    EXPECT_NEAR(arm.localAngleZ(), 90.0f, 1e-3f);
    EXPECT_TRUE(written([&] { arm.SetLocalScale(glm::vec3(3.0f)); })) << "the scale changed elsewhere";
    EXPECT_EQ(arm.localScale(), glm::vec3(2.0f));
    EXPECT_TRUE(written([&] { arm.SetLocalEulerAngles({0, 0, 10}); })) << "the angle changed elsewhere";
    EXPECT_NEAR(arm.localAngleZ(), 90.0f, 1e-3f);
    // Putting the pose back must leave the target at what the clip gives as far as the comparison
    // can tell, or the pose would be written again in this frame.
    EXPECT_FALSE(written([] {})) << "held once more";
}

// Colours cannot be read back: a held colour is handed over every frame, to the receivers the target
// has then, however they came and went.
TEST_F(AnimatorTest, AHeldColourReachesReceiversThatComeAndGoOnAChild) {
    GameObject& child = t.CreateObject("Light");
    child.transform().SetParent(&root.transform(), false);
    ColorProbe& first = child.AddComponent<ColorProbe>();
    auto clip = MakeClip("glow", 0.1f);
    clip->AddColorKey("Light", 0.0f, glm::vec4(0.0f)).AddColorKey("Light", 0.1f, glm::vec4(0.5f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Glow", clip);
    Start(controller);
    // The first frame reaches the end of the 0.1 s clip and the next two hold it. This probe
    // cannot say what it shows, so it is called in those frames too.
    Frames(3, 0.1f);
    EXPECT_EQ(first.calls, 3);
    EXPECT_EQ(first.last, glm::vec4(0.5f));

    ColorProbe& second = child.AddComponent<ColorProbe>();
    Frame(0.1f);
    EXPECT_EQ(second.calls, 1) << "a receiver added while the clip holds";
    EXPECT_EQ(second.last, glm::vec4(0.5f));

    EXPECT_EQ(first.calls, 4);
    // Unlike DestroyImmediate, this leaves the receiver in place until the end of the next frame.
    // The count checked after another object is created shows that nothing is handed over outside
    // a frame.
    t.runtime().Destroy(first);
    t.CreateObject("Elsewhere");
    EXPECT_EQ(first.calls, 4);
    Frame(0.1f);  // first goes at the end of this frame
    Frame(0.1f);
    Frame(0.1f);
    // One call comes from the frame after second was added and three from the frames since; first
    // is gone by now and must no longer be read.
    EXPECT_EQ(second.calls, 4) << "the remaining receiver is still reached";
    ColorProbe& third = child.AddComponent<ColorProbe>();
    Frame(0.1f);
    EXPECT_EQ(third.calls, 1) << "a receiver added after one went";
    EXPECT_EQ(second.calls, 5);
}

// A finished clip holds its pose without playing on, yet every change that could matter shows in
// the next frame: targets moved by other code, parameters and triggers, a zero-length clip too.
TEST_F(AnimatorTest, AHeldClipAnswersEveryChangeInTheFrameAfterIt) {
    GameObject& lidObject = t.CreateObject("Lid");
    Transform& lid = lidObject.transform();
    lid.SetParent(&root.transform(), false);
    Transform& body = root.transform();
    auto open = MakeClip("open", 0.2f);
    open->AddLocalPositionKey("", 0.0f, {0, 0, 0}).AddLocalPositionKey("", 0.2f, {1, 0, 0});
    open->AddRotationZKey("Lid", 0.0f, 0.0f).AddRotationZKey("Lid", 0.2f, 45.0f);
    open->AddLocalScaleKey("Lid", 0.0f, glm::vec3(1.0f)).AddLocalScaleKey("Lid", 0.2f, glm::vec3(2.0f));
    // With no length, the clip is at its end from the start, and its single key puts the object at
    // 5 in the frame that enters it. It has no tracks for Lid, so the angle and scale left by Open
    // stay.
    auto shut = MakeClip("shut", 0.0f);
    shut->AddLocalPositionKey("", 0.0f, {5, 0, 0});
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Shut").AddTrigger("Reopen");
    controller->AddState("Open", open).AddState("Shut", shut);
    // Both conditions are needed, so a Shut that stays true takes the machine out of Open again,
    // but only after the clip has played to its end.
    controller->AddTransition("Open", "Shut").WhenBool("Shut", true).WhenClipEnds();
    controller->AddAnyStateTransition("Open").WhenTrigger("Reopen");
    Start(controller);
    Frames(4, 0.1f);

    struct Step {
        const char* name;
        std::function<void()> change;
        const char* state;
        float x;
        float angle;
        float scale;
        bool bodyWritten;
    };
    // Each row goes on from the one before. The trigger's frame ends 0.1 s into the 0.2 s clip, so
    // halfway: x 0.5, angle 22.5, scale 1.5. Rows that move only the child expect no write on the
    // body, since a target that already fits is left alone even while another is put back.
    const Step steps[] = {
        {"held, nothing moved", [] {}, "Open", 1.0f, 45.0f, 2.0f, false},
        {"the object moved", [&] { body.SetLocalPosition({9, 0, 0}); }, "Open", 1.0f, 45.0f, 2.0f, true},
        {"the child turned", [&] { lid.SetLocalEulerAngles({0, 0, 10}); }, "Open", 1.0f, 45.0f, 2.0f, false},
        {"the child scaled", [&] { lid.SetLocalScale(glm::vec3(3.0f)); }, "Open", 1.0f, 45.0f, 2.0f, false},
        {"all moved at once",
         [&] {
             body.SetLocalPosition({-1, 0, 0});
             lid.SetLocalEulerAngles({0, 0, 90});
             lid.SetLocalScale(glm::vec3(0.5f));
         },
         "Open", 1.0f, 45.0f, 2.0f, true},
        {"a bool the held state waits for", [&] { animator.SetBool("Shut", true); }, "Shut", 5.0f, 45.0f, 2.0f, true},
        {"a zero-length clip holds", [] {}, "Shut", 5.0f, 45.0f, 2.0f, false},
        {"moved under a zero-length clip", [&] { body.SetLocalPosition({7, 0, 0}); }, "Shut", 5.0f, 45.0f, 2.0f, true},
        {"a trigger", [&] { animator.SetTrigger("Reopen"); }, "Open", 0.5f, 22.5f, 1.5f, true},
        {"playing on", [] {}, "Open", 1.0f, 45.0f, 2.0f, true},
        {"held again, the bool still set", [] {}, "Shut", 5.0f, 45.0f, 2.0f, true},
        {"and holding", [] {}, "Shut", 5.0f, 45.0f, 2.0f, false},
    };
    for (const Step& step : steps) {
        step.change();
        (void)body.localToWorldMatrix();  // brings the pose up to date, so that any later write shows
        const std::uint64_t before = body.poseVersion();
        Frame(0.1f);
        EXPECT_EQ(animator.currentStateName(), step.state) << step.name;
        EXPECT_NEAR(body.localPosition().x, step.x, 1e-4f) << step.name;
        EXPECT_NEAR(lid.localAngleZ(), step.angle, 1e-3f) << step.name;
        EXPECT_NEAR(lid.localScale().x, step.scale, 1e-5f) << step.name;
        EXPECT_EQ(body.poseVersion() != before, step.bodyWritten) << step.name;
    }
    EXPECT_EQ(Warnings(), 0) << t.Errors();
}

// What a held clip gives is remembered, so a change to the clip itself or to the objects its paths
// lead to must be noticed: such a clip is posed afresh.
TEST_F(AnimatorTest, AHeldClipThatChangesOrLosesItsTargetIsPosedAfresh) {
    t.CreateObject("Flap").transform().SetParent(&root.transform(), false);
    auto clip = MakeClip("swing", 0.2f);
    clip->AddLocalPositionKey("", 0.0f, {0, 0, 0}).AddLocalPositionKey("", 0.2f, {1, 0, 0});
    clip->AddRotationZKey("Flap", 0.0f, 0.0f).AddRotationZKey("Flap", 0.2f, 30.0f);
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Swing", clip);
    Start(controller);
    Frames(4, 0.1f);
    ASSERT_NEAR(root.transform().Find("Flap")->localAngleZ(), 30.0f, 1e-3f);

    int events = 0;
    // The held clip is at 0.2 s already, so an event added at that time lies behind it and waits
    // for a later pass.
    clip->AddEvent(0.2f, "late", [&](Animator&) { ++events; });
    clip->AddLocalScaleKey("", 0.0f, glm::vec3(3.0f));
    Frame(0.1f);
    EXPECT_EQ(root.transform().localScale(), glm::vec3(3.0f)) << "a track added to the held clip";
    EXPECT_EQ(events, 0) << "an event added at the end the clip has already passed";
    root.transform().SetLocalScale(glm::vec3(1.0f));
    Frame(0.1f);
    EXPECT_EQ(root.transform().localScale(), glm::vec3(3.0f)) << "the added track is held too";

    // What was remembered for Flap now leads to a destroyed object, so the path has to be looked
    // up again; it finds nothing and warns.
    t.runtime().DestroyImmediate(root.transform().Find("Flap")->gameObject());
    Frame(0.1f);
    EXPECT_EQ(Warnings(), 1) << "the path leads nowhere while the flap is gone";
    GameObject& replacement = t.CreateObject("Flap");
    replacement.transform().SetParent(&root.transform(), false);
    Frame(0.1f);
    EXPECT_NEAR(replacement.transform().localAngleZ(), 30.0f, 1e-3f) << "a new object at the path of a held track";
    replacement.transform().SetLocalEulerAngles({0, 0, 5});
    Frame(0.1f);
    EXPECT_NEAR(replacement.transform().localAngleZ(), 30.0f, 1e-3f) << "and held on it";

    clip->SetLoop(true);
    Frame(0.1f);  // 0.2 s held, on to 0.3 s: 0.1 s into the second pass
    EXPECT_NEAR(root.transform().localPosition().x, 0.5f, 1e-4f) << "a held clip made to loop plays again";
    EXPECT_NEAR(animator.normalizedTime(), 1.5f, 1e-4f);
    EXPECT_EQ(events, 0);
    // The second pass ends at 0.4 s and this frame goes from 0.3 s to there, so the event fires
    // for the first time.
    Frame(0.1f);
    EXPECT_EQ(events, 1) << "the looping clip passes its end again";
    EXPECT_EQ(Warnings(), 1) << t.Errors();
}

// Colours cannot be read back, so a held colour is handed over every frame and wins over other code;
// the clip's events stay fired once however the held state is stirred.
TEST_F(AnimatorTest, AHeldColourWinsOverOtherCodeAndItsEventsDoNotFireAgain) {
    ColorProbe& probe = root.AddComponent<ColorProbe>();
    const glm::vec4 lit(0.25f, 0.5f, 0.75f, 1.0f);
    auto clip = MakeClip("light", 0.2f);
    clip->AddColorKey("", 0.0f, glm::vec4(0.0f)).AddColorKey("", 0.2f, lit);
    clip->AddLocalPositionKey("", 0.0f, {0, 0, 0}).AddLocalPositionKey("", 0.2f, {2, 0, 0});
    int lights = 0;
    clip->AddEvent(0.2f, "lit", [&](Animator&) { ++lights; });
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Unused").AddBool("Off");
    controller->AddState("Light", clip).AddState("Dark", nullptr);
    controller->AddTransition("Light", "Dark").WhenBool("Off", true);
    Start(controller);
    Frames(4, 0.1f);
    ASSERT_EQ(lights, 1);

    glm::vec4 applied(-1.0f);
    struct Step {
        const char* name;
        std::function<void()> change;
        glm::vec4 expected;
    };
    // Writing to last directly stands for other code changing the colour; it does not pass through
    // SetAnimatedColor. None of the four changes leaves the state or moves the clip on, but the
    // colour must be back after one frame, even with time frozen.
    const Step steps[] = {
        {"recoloured elsewhere", [&] { probe.last = glm::vec4(1.0f); }, lit},
        {"moved and recoloured", [&] { probe.last = glm::vec4(0.0f); root.transform().SetLocalPosition({}); }, lit},
        {"a bool no transition waits for", [&] { probe.last = glm::vec4(0.0f); animator.SetBool("Unused", true); }, lit},
        {"time frozen", [&] { probe.last = glm::vec4(0.0f); t.runtime().time().SetTimeScale(0.0f); }, lit},
    };
    for (const Step& step : steps) {
        step.change();
        Frame(0.1f);
        EXPECT_EQ(probe.last, step.expected) << step.name;
        EXPECT_EQ(root.transform().localPosition().x, 2.0f) << step.name;
        EXPECT_EQ(lights, 1) << step.name;
    }
    t.runtime().time().SetTimeScale(1.0f);

    animator.SetColorApplier([&](GameObject&, glm::vec4 color) { applied = color; });
    const int calls = probe.calls;
    Frame(0.1f);
    EXPECT_EQ(applied, lit) << "an applier set while the colour is held takes it over";
    EXPECT_EQ(probe.calls, calls);

    animator.SetBool("Off", true);
    Frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "Dark");
    // Put back to a marker after the frame that changed the state, so that a colour handed over in
    // the next two frames would show.
    applied = glm::vec4(-1.0f);
    Frames(2, 0.1f);
    EXPECT_EQ(applied, glm::vec4(-1.0f)) << "a clip-less state hands nothing over";
    EXPECT_EQ(lights, 1);
}

// A colour receiver may destroy the animator's object while the pose is held.
TEST_F(AnimatorTest, AHeldColourWhoseReceiverDestroysTheObjectEndsSafely) {
    Runtime& runtime = t.runtime();
    bool destroy = false;
    auto clip = MakeClip("fade", 0.1f);
    clip->AddColorKey("", 0.0f, glm::vec4(0.0f)).AddColorKey("", 0.1f, glm::vec4(1.0f));
    clip->AddLocalScaleKey("", 0.1f, glm::vec3(2.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Fade", clip);
    Start(controller);
    animator.SetColorApplier([&](GameObject& target, glm::vec4) {
        if (destroy)
            runtime.DestroyImmediate(target);
    });
    // The object survives the frames in which the clip ends and begins to hold, so the destruction
    // falls in a frame that hands over the held colour.
    Frames(3, 0.1f);
    destroy = true;
    Frame(0.1f);
    EXPECT_EQ(runtime.Find("Popup"), nullptr);
    Frame(0.1f);
    EXPECT_EQ(t.log().Count(LogLevel::Error), 0) << t.Errors();
}

TEST_F(AnimatorTest, AHeldColourIsWrittenOnlyToReceiversThatNoLongerShowIt) {
    StoringProbe& own = root.AddComponent<StoringProbe>();
    GameObject& badge = t.CreateObject("Badge");
    badge.transform().SetParent(&root.transform(), false);
    StoringProbe& child = badge.AddComponent<StoringProbe>();
    const glm::vec4 lit(0.25f, 0.5f, 0.75f, 1.0f);
    const glm::vec4 badgeLit(1.0f, 0.5f, 0.0f, 1.0f);
    auto clip = MakeClip("glow", 0.2f);
    clip->AddColorKey("", 0.0f, glm::vec4(0.0f)).AddColorKey("", 0.2f, lit);
    // The two receivers get different colours, so that a write can be charged to the right track:
    // recolouring one must not cause a call on the other.
    clip->AddColorKey("Badge", 0.0f, glm::vec4(0.0f)).AddColorKey("Badge", 0.2f, badgeLit);
    clip->AddLocalScaleKey("Badge", 0.2f, glm::vec3(2.0f));
    int glows = 0;
    clip->AddEvent(0.2f, "glowing", [&](Animator&) { ++glows; });
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Off");
    controller->AddState("Glow", clip).AddState("Dim", nullptr);
    controller->AddTransition("Glow", "Dim").WhenBool("Off", true);
    Start(controller);
    Frames(4, 0.1f);
    ASSERT_EQ(own.shown, lit);
    ASSERT_EQ(child.shown, badgeLit);
    ASSERT_EQ(glows, 1);

    struct Step {
        const char* name;
        std::function<void()> change;
        int ownWrites;    // SetAnimatedColor calls on the animator's object in the frame after
        int childWrites;  // and on the child
    };
    // The counts are the calls made in the single frame after the change. Assigning shown raises
    // no count, so a 1 comes from the animator putting its colour back, and a 0 means the receiver
    // already showed it.
    const Step steps[] = {
        {"nothing changed", [] {}, 0, 0},
        {"recoloured elsewhere", [&] { own.shown = glm::vec4(1.0f); }, 1, 0},
        {"the child recoloured and rescaled",
         [&] {
             child.shown = glm::vec4(0.0f);
             badge.transform().SetLocalScale(glm::vec3(1.0f));
         },
         0, 1},
        {"time frozen", [&] { t.runtime().time().SetTimeScale(0.0f); }, 0, 0},
    };
    for (const Step& step : steps) {
        step.change();
        const int ownBefore = own.calls;
        const int childBefore = child.calls;
        Frame(0.1f);
        EXPECT_EQ(own.calls - ownBefore, step.ownWrites) << step.name;
        EXPECT_EQ(child.calls - childBefore, step.childWrites) << step.name;
        EXPECT_EQ(own.shown, lit) << step.name;
        EXPECT_EQ(child.shown, badgeLit) << step.name;
        EXPECT_EQ(badge.transform().localScale(), glm::vec3(2.0f)) << step.name;
        EXPECT_EQ(glows, 1) << step.name << ": a held clip fires nothing again";
    }
    t.runtime().time().SetTimeScale(1.0f);

    animator.SetBool("Off", true);
    Frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "Dim") << "a parameter set while held takes effect in the next frame";
    own.shown = glm::vec4(0.0f);
    Frame(0.1f);
    EXPECT_EQ(own.shown, glm::vec4(0.0f)) << "a state without a clip holds no colour";
}

TEST_F(AnimatorTest, ALoopingColourIsHandedOverOnlyWhenItChanges) {
    StoringProbe& probe = root.AddComponent<StoringProbe>();
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 blue(0.0f, 0.0f, 1.0f, 1.0f);
    auto clip = MakeClip("blink", 0.4f, true);
    // Red for the first half of each pass, then a blend towards blue.
    clip->AddColorKey("", 0.0f, red, true).AddColorKey("", 0.2f, red).AddColorKey("", 0.4f, blue);
    // The scale changes in each frame while the colour often does not, so a colour call that is
    // left out cannot be explained by a pose that stood still.
    clip->AddLocalScaleKey("", 0.0f, glm::vec3(1.0f)).AddLocalScaleKey("", 0.4f, glm::vec3(3.0f));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Blink", clip);
    Start(controller);

    struct Expect {
        float scale;
        glm::vec4 color;
        int writes;
    };
    // Frames of 0.1 s; the clip is posed at 0 when it starts.
    const Expect frames[] = {
        {1.5f, red, 0},
        {2.0f, red, 0},
        {2.5f, glm::mix(red, blue, 0.5f), 1},
        {1.0f, red, 1},
        {1.5f, red, 0},
    };
    Frame(0.0f);
    ASSERT_EQ(probe.shown, red);
    // The third frame is at 0.3 s, halfway between red and blue. The fourth wraps to the start of
    // the next pass, so the scale falls back to 1.0 and red is written again.
    for (const Expect& e : frames) {
        const int before = probe.calls;
        Frame(0.1f);
        EXPECT_NEAR(root.transform().localScale().x, e.scale, 1e-5f);
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(probe.shown[c], e.color[c], 1e-5f);
        EXPECT_EQ(probe.calls - before, e.writes);
    }
    // The clip gives red in the frame before and in the next one, so its own value does not change
    // here. Only asking the receiver what it shows reveals that red has to be handed over again.
    probe.shown = blue;
    Frame(0.1f);
    EXPECT_EQ(probe.shown, red) << "a colour changed by other code is put back while the clip plays";
}

TEST(AnimatorHashTest, IdsAreStableAndDistinguishNames) {
    // An id can stand in for a name in the animator's calls, so a literal and a std::string must
    // hash alike. Names are told apart by case and by their full text, not just by how they end.
    EXPECT_EQ(Animator::StringToHash("Collected"), Animator::StringToHash(std::string("Collected")));
    EXPECT_NE(Animator::StringToHash("Collected"), Animator::StringToHash("collected"));
    EXPECT_NE(Animator::StringToHash("Hide"), Animator::StringToHash("FlipTutorial_Hide"));
    EXPECT_EQ(Animator::StringToHash(""), static_cast<std::int32_t>(2166136261u));
}

}  // namespace
}  // namespace Tamberlo::Engine
