#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/core/System.h"
#include "engine/input/PointerState.h"

namespace Tamberlo::Engine {

class Runtime;

/// The input state of one runtime: pointers (each finger and the mouse apart), keys, gamepads and the
/// raw "Horizontal" axis. Changes (SDL events from the platform, or injected by tests) are queued and
/// take effect together at the start of the next frame, so a state holds for a whole frame: pressed
/// and released are true in exactly one frame, even for a press and release queued together.
class Input : public System {
public:
    /// Pointer id of the mouse.
    static constexpr std::int64_t kMousePointerId = -1;
    /// The resolution the interface is laid out in, reference units.
    static constexpr glm::vec2 kReferenceResolution{1920.0f, 1080.0f};
    /// Stick deflection (0..1) beyond which a stick moves the Horizontal axis.
    static constexpr float kStickThreshold = 0.5f;
    /// Name of the pedal axis.
    static constexpr std::string_view kHorizontalAxis = "Horizontal";

    /// The runtime's input system, added on first use.
    static Input& Of(Runtime& runtime);

    /// Applies what was queued since the last frame.
    void OnFrameBegin(Runtime&) override { BeginFrame(); }
    /// The same without a runtime.
    void BeginFrame();

    // --- feeding --------------------------------------------------------------------------------
    /// Queues an SDL event (mouse, touch, keyboard, game controller). Mouse events that SDL made from
    /// touches and touch events it made from the mouse are dropped. Returns true when the event was taken.
    bool HandleEvent(const SDL_Event& event);
    /// Size of the drawable area, pixels (touch positions are fractions of it).
    void SetScreenSize(glm::ivec2 pixels) { screenSize_ = pixels; }
    /// Size of the drawable area, pixels.
    glm::ivec2 screenSize() const { return screenSize_; }
    /// Drawable pixels per window coordinate (above 1 on high-density screens); mouse events come in
    /// window coordinates.
    void SetPixelsPerPoint(glm::vec2 scale) { pixelsPerPoint_ = scale; }
    /// Queues the release of every key, pointer and button that is down (focus lost: the matching
    /// releases would never arrive).
    void ReleaseAll();

    /// Queues a pointer going down at a position in pixels.
    void InjectPointerDown(std::int64_t id, glm::vec2 position);
    /// Queues a held pointer moving to a position in pixels.
    void InjectPointerMove(std::int64_t id, glm::vec2 position);
    /// Queues a pointer coming up at a position in pixels.
    void InjectPointerUp(std::int64_t id, glm::vec2 position);
    /// Queues a key going down or up (SDL keycode, e.g. SDLK_RIGHT or SDLK_d).
    void InjectKey(SDL_Keycode key, bool down);
    /// Queues a gamepad button going down or up.
    void InjectGamepadButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 0);
    /// Queues a gamepad axis value: sticks -1..1 (y down), triggers 0..1.
    void InjectGamepadAxis(SDL_GameControllerAxis axis, float value, SDL_JoystickID pad = 0);
    /// Queues a gamepad's removal: its held buttons are released.
    void InjectGamepadRemoved(SDL_JoystickID pad);

    // --- pointers -------------------------------------------------------------------------------
    /// Pointers down, pressed or released this frame, in the order they went down.
    const std::vector<PointerState>& pointers() const { return pointers_; }
    /// The pointer with an id this frame, null when none.
    const PointerState* FindPointer(std::int64_t id) const;
    /// Where the mouse is, pressed or not, pixels.
    glm::vec2 mousePosition() const { return mousePosition_; }
    /// A pixel position in 1920 x 1080 reference units (each axis scaled on its own).
    glm::vec2 ToReference(glm::vec2 pixels) const;

    // --- keys -----------------------------------------------------------------------------------
    /// The key went down this frame.
    bool KeyPressed(SDL_Keycode key) const;
    /// The key is down.
    bool KeyHeld(SDL_Keycode key) const;
    /// The key came up this frame.
    bool KeyReleased(SDL_Keycode key) const;

    // --- gamepads -------------------------------------------------------------------------------
    /// A button went down this frame on some gamepad.
    bool GamepadButtonPressed(SDL_GameControllerButton button) const;
    /// A button is down on some gamepad.
    bool GamepadButtonHeld(SDL_GameControllerButton button) const;
    /// A button came up this frame on some gamepad (and is down on none).
    bool GamepadButtonReleased(SDL_GameControllerButton button) const;
    /// The axis value of largest size over the gamepads: sticks -1..1, triggers 0..1.
    float GamepadAxis(SDL_GameControllerAxis axis) const;
    /// Gamepads that have reported something and were not removed.
    int gamepadCount() const;

    // --- axes -----------------------------------------------------------------------------------
    /// -1, 0 or 1: Right/D and Left/A, plus the d-pad or the left stick of any gamepad; opposite
    /// directions cancel.
    float HorizontalRaw() const;
    /// The raw value of a named axis; only "Horizontal" exists, other names read 0 (and are
    /// reported once each).
    float AxisRaw(std::string_view name) const;

private:
    struct ButtonState {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    struct Pad {
        std::unordered_map<int, ButtonState> buttons;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
        bool removed = false;
    };
    enum class Change : std::int32_t {
        PointerDown,
        PointerMove,
        PointerUp,
        Key,
        PadButton,
        PadAxis,
        PadRemoved
    };
    struct Event {
        Change change;
        std::int64_t id = 0;
        glm::vec2 position{0.0f};
        int code = 0;
        bool down = false;
        float value = 0.0f;
    };

    void Apply(const Event& event);
    static void Press(ButtonState& state, bool down);
    glm::vec2 TouchPosition(float x, float y) const;
    glm::vec2 MousePosition(int x, int y) const;

    std::vector<Event> queue_;
    std::vector<PointerState> pointers_;
    std::unordered_map<int, ButtonState> keys_;
    std::map<SDL_JoystickID, Pad> pads_;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::int64_t> fingers_;
    std::int64_t nextFingerId_ = 0;
    glm::vec2 mousePosition_{0.0f};
    glm::ivec2 screenSize_{0};
    glm::vec2 pixelsPerPoint_{1.0f};
    mutable std::set<std::string, std::less<>> unknownAxes_;
};

}  // namespace Tamberlo::Engine
