/*
 * Feeds hand-built SDL events and direct injections into the input system and checks the state it
 * shows for each frame. Input is only queued when it arrives; BeginFrame applies it and sets the
 * pressed and released flags, which last for that one frame, while held persists. Tests therefore
 * follow a fixed rhythm of queueing, calling BeginFrame and then reading. Pointers, keys and
 * gamepads share this cycle, and the last test drives it through a runtime step instead of a
 * direct call.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

// SDL_Event is a union, so the type decides which member is read. Mouse coordinates are in window
// points, and the which field tells a real mouse from one SDL derives from touches.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Touch positions are fractions of the window from 0 to 1, unlike the mouse's points, so the input
// system needs the screen size to turn them into pixels.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL marks the key-down events it sends while a key stays down with a non-zero repeat field.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InputTest : public ::testing::Test {
protected:
    // Uneven width and height make a swap of the axes visible: a touch at (0.1, 0.5) lands on
    // pixel (100, 250).
    void SetUp() override { input.SetScreenSize({1000, 500}); }
    Input input;
};

// Follows two fingers through press, hold, move and lift to show that each keeps its own flags and
// positions under an id that stays stable between frames.
TEST_F(InputTest, TwoFingersAreHeldAtOnceAsSeparatePointers) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 10, 0.1f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 11, 0.9f, 0.5f));
    input.BeginFrame();
    ASSERT_EQ(input.pointers().size(), 2u);
    const PointerState& left = input.pointers()[0];
    const PointerState& right = input.pointers()[1];
    EXPECT_NE(left.id, right.id);
    EXPECT_TRUE(left.pressed && left.held && right.pressed && right.held);
    EXPECT_EQ(left.position, glm::vec2(100.0f, 250.0f));
    // Reference positions are measured on a 1920 by 1080 screen whatever the real size: 0.9 * 1920
    // = 1728 and 0.5 * 1080 = 540, each axis scaled by itself.
    EXPECT_EQ(right.referencePosition, glm::vec2(1728.0f, 540.0f));
    // The ids are copied because left and right refer into the pointer list, which the next
    // BeginFrame updates. Later checks look the pointers up again by id.
    const std::int64_t leftId = left.id, rightId = right.id;

    input.BeginFrame();
    EXPECT_FALSE(input.FindPointer(leftId)->pressed) << "pressed lasts one frame";
    EXPECT_TRUE(input.FindPointer(leftId)->held);

    input.HandleEvent(Finger(SDL_FINGERUP, 1, 10, 0.1f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 1, 11, 0.8f, 0.6f));
    input.BeginFrame();
    EXPECT_TRUE(input.FindPointer(leftId)->released);
    EXPECT_FALSE(input.FindPointer(leftId)->held);
    EXPECT_TRUE(input.FindPointer(rightId)->held) << "lifting one finger leaves the other down";
    // The finger went from pixel (900, 250) to (800, 300), so the delta is (-100, 50). The press
    // position on the next line stays where the finger first landed.
    EXPECT_EQ(input.FindPointer(rightId)->delta, glm::vec2(-100.0f, 50.0f));
    EXPECT_EQ(input.FindPointer(rightId)->pressPosition, glm::vec2(900.0f, 250.0f));

    input.BeginFrame();
    // A lifted pointer remains listed for the one frame that reports its release and is dropped by
    // the following BeginFrame.
    EXPECT_EQ(input.FindPointer(leftId), nullptr);
    ASSERT_EQ(input.pointers().size(), 1u);
}

// SDL can mirror a touch as mouse events and a mouse as touch events. Taking both would turn one
// tap into two pointers, so HandleEvent refuses the mirrored ones and returns false for them.
TEST_F(InputTest, DropsMouseEventsMadeFromTouchesAndTouchesMadeFromTheMouse) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool taken;
    };
    // Motion events keep their device id in another union member than button events, so the button
    // helper cannot build this one.
    SDL_Event synthMotion{};
    synthMotion.type = SDL_MOUSEMOTION;
    synthMotion.motion.which = SDL_TOUCH_MOUSEID;
    const Case cases[] = {
        {"mouse down from a touch", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 5, 5), false},
        {"mouse up from a touch", MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 5, 5), false},
        {"mouse motion from a touch", synthMotion, false},
        {"touch from the mouse", Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), false},
        {"real touch", Finger(SDL_FINGERDOWN, 3, 0, 0.5f, 0.5f), true},
    };
    for (const Case& c : cases) EXPECT_EQ(input.HandleEvent(c.event), c.taken) << c.name;
    input.BeginFrame();
    ASSERT_EQ(input.pointers().size(), 1u) << "only the real touch";
    EXPECT_FALSE(input.pointers()[0].isMouse);
}

TEST_F(InputTest, TheRealMouseIsItsOwnPointerInDrawablePixels) {
    // Two pixels per point, as on a high-density display: the click at point (100, 50) must be
    // reported at pixel (200, 100).
    input.SetPixelsPerPoint({2.0f, 2.0f});
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 50));
    // The finger uses id 0, the same number as the mouse's device id above, and must still become
    // a second pointer.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0, 0.5f, 0.5f));
    input.BeginFrame();
    const PointerState* mouse = input.FindPointer(Input::kMousePointerId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->isMouse);
    EXPECT_EQ(mouse->position, glm::vec2(200.0f, 100.0f));
    EXPECT_EQ(input.pointers().size(), 2u);
}

// A quick tap can start and end between two frames. Comparing only the final state with the
// previous frame would lose it, so both flags are raised together while held is already false.
TEST_F(InputTest, APressAndReleaseInOneFrameAreBothSeen) {
    input.InjectPointerDown(4, {10, 10});
    input.InjectPointerUp(4, {12, 10});
    input.InjectKey(SDLK_SPACE, true);
    input.InjectKey(SDLK_SPACE, false);
    input.BeginFrame();
    const PointerState* tap = input.FindPointer(4);
    ASSERT_NE(tap, nullptr);
    EXPECT_TRUE(tap->pressed);
    EXPECT_TRUE(tap->released);
    EXPECT_FALSE(tap->held);
    EXPECT_TRUE(input.KeyPressed(SDLK_SPACE));
    EXPECT_TRUE(input.KeyReleased(SDLK_SPACE));
    EXPECT_FALSE(input.KeyHeld(SDLK_SPACE));
    // With nothing new queued, the next frame clears both flags and removes the pointer.
    input.BeginFrame();
    EXPECT_EQ(input.FindPointer(4), nullptr);
    EXPECT_FALSE(input.KeyPressed(SDLK_SPACE) || input.KeyReleased(SDLK_SPACE));
}

TEST_F(InputTest, KeysHoldUntilReleasedAndIgnoreRepeats) {
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_d));
    input.BeginFrame();
    EXPECT_TRUE(input.KeyPressed(SDLK_d));
    // The repeat arrives while the key is already down. It must neither raise pressed again nor
    // disturb held.
    input.HandleEvent(Key(SDL_KEYDOWN, SDLK_d, true));
    input.BeginFrame();
    EXPECT_FALSE(input.KeyPressed(SDLK_d)) << "a repeat is not a new press";
    EXPECT_TRUE(input.KeyHeld(SDLK_d));
    input.HandleEvent(Key(SDL_KEYUP, SDLK_d));
    input.BeginFrame();
    EXPECT_TRUE(input.KeyReleased(SDLK_d));
    EXPECT_FALSE(input.KeyHeld(SDLK_d));
}

// Every source is reduced to a direction and the result is -1, 0 or 1. Opposite directions cancel
// even across devices, and two sources pointing the same way do not add up to 2. The stick counts
// fully or not at all: 0.8 gives 1, while 0.3 gives 0.
TEST_F(InputTest, HorizontalAxisCombinesKeysDpadAndStick) {
    struct Case {
        const char* name;
        std::vector<SDL_Keycode> keys;
        std::vector<SDL_GameControllerButton> buttons;
        float stick;
        float expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}, 0.0f, 0.0f},
        {"right arrow", {SDLK_RIGHT}, {}, 0.0f, 1.0f},
        {"d", {SDLK_d}, {}, 0.0f, 1.0f},
        {"left arrow", {SDLK_LEFT}, {}, 0.0f, -1.0f},
        {"a", {SDLK_a}, {}, 0.0f, -1.0f},
        {"both directions cancel", {SDLK_RIGHT, SDLK_a}, {}, 0.0f, 0.0f},
        {"right twice is still 1", {SDLK_RIGHT, SDLK_d}, {}, 0.0f, 1.0f},
        {"other keys", {SDLK_w, SDLK_SPACE}, {}, 0.0f, 0.0f},
        {"d-pad left", {}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, 0.0f, -1.0f},
        {"stick pushed right", {}, {}, 0.8f, 1.0f},
        {"stick inside the dead zone", {}, {}, 0.3f, 0.0f},
        {"stick pushed left", {}, {}, -0.9f, -1.0f},
        {"key against pad cancels", {SDLK_RIGHT}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A new object for each case, because keys and buttons injected as down would otherwise
        // stay held into the next one.
        Input fresh;
        for (SDL_Keycode k : c.keys) fresh.InjectKey(k, true);
        for (auto b : c.buttons) fresh.InjectGamepadButton(b, true, 7);
        fresh.InjectGamepadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.stick, 7);
        fresh.BeginFrame();
        EXPECT_EQ(fresh.HorizontalRaw(), c.expected) << c.name;
        // Reading the axis by name has to give the same value as the direct call.
        EXPECT_EQ(fresh.AxisRaw("Horizontal"), c.expected) << c.name;
    }
}

TEST_F(InputTest, UnknownAxesReadZeroAndAreReportedOnce) {
    LogCapture log;
    // A direction is held so that the zeros below come from the unknown name and not from idle
    // input.
    input.InjectKey(SDLK_RIGHT, true);
    input.BeginFrame();
    EXPECT_EQ(input.AxisRaw("Vertical"), 0.0f);
    // The second read checks that the name is remembered: a game polling it every frame gets one
    // warning, not a flood.
    EXPECT_EQ(input.AxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Vertical'"));
}

TEST_F(InputTest, GamepadsReportButtonsAndTriggersAndReleaseWhenUnplugged) {
    SDL_Event down{};
    down.type = SDL_CONTROLLERBUTTONDOWN;
    down.cbutton.which = 3;
    down.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_Event trigger{};
    trigger.type = SDL_CONTROLLERAXISMOTION;
    trigger.caxis.which = 3;
    trigger.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // 32767 is the largest value of SDL's signed 16-bit axis range, so it has to map to exactly
    // 1.0.
    trigger.caxis.value = 32767;
    input.HandleEvent(down);
    input.HandleEvent(trigger);
    input.BeginFrame();
    EXPECT_TRUE(input.GamepadButtonPressed(SDL_CONTROLLER_BUTTON_A));
    EXPECT_FLOAT_EQ(input.GamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 1.0f);
    // No device-added event was sent: the pad counts from its first button or axis event.
    EXPECT_EQ(input.gamepadCount(), 1);

    // Unplugging sends no button-up event here, so the removal itself has to produce the release.
    // The button reads as released for one frame, the trigger returns to 0 and the pad is no
    // longer counted.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 3;
    input.HandleEvent(removed);
    input.BeginFrame();
    EXPECT_TRUE(input.GamepadButtonReleased(SDL_CONTROLLER_BUTTON_A)) << "no button stays stuck down";
    EXPECT_FALSE(input.GamepadButtonHeld(SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(input.GamepadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0f);
    EXPECT_EQ(input.gamepadCount(), 0);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverythingIncludingPressesStillQueued) {
    input.InjectKey(SDLK_RIGHT, true);
    input.InjectPointerDown(1, {5, 5});
    input.InjectGamepadButton(SDL_CONTROLLER_BUTTON_A, true);
    input.BeginFrame();
    // These two presses are queued after BeginFrame and have not been applied yet. ReleaseAll has
    // to cover them too, or they would show as held in the next frame.
    input.InjectKey(SDLK_LEFT, true);
    input.InjectPointerDown(2, {6, 6});
    input.ReleaseAll();
    input.BeginFrame();
    EXPECT_FALSE(input.KeyHeld(SDLK_RIGHT));
    EXPECT_FALSE(input.KeyHeld(SDLK_LEFT));
    EXPECT_FALSE(input.GamepadButtonHeld(SDL_CONTROLLER_BUTTON_A));
    // The list may still contain pointers that are reporting their release, so the test looks at
    // held rather than expecting an empty list.
    for (const PointerState& p : input.pointers()) EXPECT_FALSE(p.held) << p.id;
    EXPECT_EQ(input.HorizontalRaw(), 0.0f);
}

TEST(InputRuntimeTest, InjectedInputTakesEffectAtTheStartOfTheNextFrame) {
    Testing::TestRuntime t;
    Input& input = Input::Of(t.runtime());
    EXPECT_EQ(&Input::Of(t.runtime()), &input) << "one input system per runtime";
    input.InjectPointerDown(0, {1, 2});
    // Injection alone changes nothing visible. The pointer appears once the runtime's step has
    // begun a frame, so code running within a frame sees steady input.
    EXPECT_TRUE(input.pointers().empty());
    t.Step();
    ASSERT_EQ(input.pointers().size(), 1u);
    EXPECT_TRUE(input.pointers()[0].pressed);
}

}  // namespace
}  // namespace Tamberlo::Engine
