/*
 * Turns SDL events and injected changes into per-frame state for pointers, keys and gamepads.
 * HandleEvent and the Inject methods append to one queue and leave the visible state alone;
 * BeginFrame ages last frame's state, then runs the queue in arrival order through Apply. Queries
 * read the result, so they answer the same until the next BeginFrame. Touch fractions and mouse
 * coordinates become pixels when an event is queued, while reference units are worked out when it
 * is applied, each with the screen size set at that moment.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

Input& Input::Of(Runtime& runtime) {
    if (auto* input = runtime.GetSystem<Input>())
        return *input;
    return runtime.AddSystem<Input>();
}

// Flags are raised on a change of held, so a repeated down or up does nothing. Down then up within
// one frame ends with pressed and released both true and held false, which is how a quick tap
// stays visible.
void Input::Press(ButtonState& state, bool down) {
    if (down && !state.held) {
        state.held = true;
        state.pressed = true;
    } else if (!down && state.held) {
        state.held = false;
        state.released = true;
    }
}

// Ageing has to come before applying: entries that are no longer held have been shown as released
// for one frame and go now, and the flags of the rest are cleared before the new events set them
// again.
void Input::BeginFrame() {
    std::erase_if(pointers_, [](const PointerState& p) { return !p.held; });
    for (PointerState& p : pointers_) {
        p.pressed = false;
        p.released = false;
        p.delta = glm::vec2(0.0f);
    }
    const auto settle = [](std::unordered_map<int, ButtonState>& buttons) {
        std::erase_if(buttons, [](const auto& entry) { return !entry.second.held; });
        for (auto& [code, state] : buttons) state.pressed = state.released = false;
    };
    settle(keys_);
    // A removed pad outlives its removal by one frame so that the releases of its buttons can
    // still be read.
    std::erase_if(pads_, [](const auto& entry) { return entry.second.removed; });
    for (auto& [id, pad] : pads_) settle(pad.buttons);

    // Applying may queue nothing new, but a hook run later in the frame may; swap to keep those.
    std::vector<Event> events;
    events.swap(queue_);
    for (const Event& event : events) Apply(event);
    events.clear();
    // Hands the emptied vector back so its capacity serves the next frame, unless new events have
    // arrived in queue_ meanwhile.
    if (queue_.empty())
        queue_.swap(events);
}

void Input::Apply(const Event& e) {
    switch (e.change) {
        case Change::PointerDown: {
            auto it = std::find_if(pointers_.begin(), pointers_.end(),
                                   [&](const PointerState& p) { return p.id == e.id; });
            // A second down for a pointer that is already held counts as a move, keeping its press
            // position and raising no new press.
            if (it != pointers_.end() && it->held) {
                it->delta += e.position - it->position;
                it->position = e.position;
                it->referencePosition = ToReference(e.position);
                break;
            }
            // A record that was released earlier in this frame is reused, so a mouse click and
            // re-press in one frame share one entry with both pressed and released set. A new id
            // is appended at the end.
            if (it == pointers_.end()) {
                pointers_.push_back({});
                it = pointers_.end() - 1;
                it->id = e.id;
                it->isMouse = e.id == kMousePointerId;
            }
            it->position = it->pressPosition = e.position;
            it->referencePosition = ToReference(e.position);
            it->held = it->pressed = true;
            if (e.id == kMousePointerId)
                mousePosition_ = e.position;
            break;
        }
        case Change::PointerMove: {
            // Updated before the lookup because a hovering mouse has no pointer record, yet its
            // position must still be followed.
            if (e.id == kMousePointerId)
                mousePosition_ = e.position;
            auto it = std::find_if(pointers_.begin(), pointers_.end(),
                                   [&](const PointerState& p) { return p.id == e.id; });
            if (it == pointers_.end() || !it->held)
                break;
            // Delta adds up over the moves of a frame and must be taken before position is
            // overwritten: moves from x 10 to 14 to 20 add 4 and 6, giving 10.
            it->delta += e.position - it->position;
            it->position = e.position;
            it->referencePosition = ToReference(e.position);
            break;
        }
        case Change::PointerUp: {
            if (e.id == kMousePointerId)
                mousePosition_ = e.position;
            auto it = std::find_if(pointers_.begin(), pointers_.end(),
                                   [&](const PointerState& p) { return p.id == e.id; });
            if (it == pointers_.end() || !it->held)
                break;
            it->delta += e.position - it->position;
            it->position = e.position;
            it->referencePosition = ToReference(e.position);
            it->held = false;
            it->released = true;
            break;
        }
        case Change::Key:
            // A release of an unknown key is skipped, since indexing the map would create an entry
            // for it.
            if (e.down || keys_.count(e.code))
                Press(keys_[e.code], e.down);
            break;
        case Change::PadButton: {
            Pad& pad = pads_[static_cast<SDL_JoystickID>(e.id)];
            if (e.down || pad.buttons.count(e.code))
                Press(pad.buttons[e.code], e.down);
            break;
        }
        case Change::PadAxis:
            if (e.code >= 0 && e.code < SDL_CONTROLLER_AXIS_MAX)
                pads_[static_cast<SDL_JoystickID>(e.id)].axes[static_cast<std::size_t>(e.code)] = e.value;
            break;
        case Change::PadRemoved: {
            auto it = pads_.find(static_cast<SDL_JoystickID>(e.id));
            if (it == pads_.end())
                break;
            // Buttons go through Press so those still held report a release, and the axes are
            // zeroed so a deflected stick stops counting in GamepadAxis at once.
            for (auto& [code, state] : it->second.buttons) Press(state, false);
            it->second.axes.fill(0.0f);
            it->second.removed = true;
            break;
        }
    }
}

// SDL gives finger coordinates as fractions of the window: 0.5 across a width of 1920 becomes
// pixel 960.
glm::vec2 Input::TouchPosition(float x, float y) const {
    return {x * static_cast<float>(screenSize_.x), y * static_cast<float>(screenSize_.y)};
}

glm::vec2 Input::MousePosition(int x, int y) const {
    return {static_cast<float>(x) * pixelsPerPoint_.x, static_cast<float>(y) * pixelsPerPoint_.y};
}

bool Input::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID)
                return false;
            if (event.button.button != SDL_BUTTON_LEFT)
                return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            queue_.push_back({down ? Change::PointerDown : Change::PointerUp, kMousePointerId,
                              MousePosition(event.button.x, event.button.y)});
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                return false;
            queue_.push_back(
                {Change::PointerMove, kMousePointerId, MousePosition(event.motion.x, event.motion.y)});
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
                return false;
            // A finger is identified by device and finger id together, as two touch devices may
            // use the same finger id.
            const auto key = std::make_pair(event.tfinger.touchId, event.tfinger.fingerId);
            const glm::vec2 position = TouchPosition(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN) {
                // Ids are never reused, so a finger lifted and another put down in one frame stay apart.
                if (fingers_.count(key))
                    return false;
                const std::int64_t id = nextFingerId_++;
                fingers_[key] = id;
                queue_.push_back({Change::PointerDown, id, position});
                return true;
            }
            // Motion or lift without a known down is refused. This also covers fingers forgotten
            // by ReleaseAll, which stay ignored until they touch down again.
            auto it = fingers_.find(key);
            if (it == fingers_.end())
                return false;
            if (event.type == SDL_FINGERMOTION) {
                queue_.push_back({Change::PointerMove, it->second, position});
            } else {
                queue_.push_back({Change::PointerUp, it->second, position});
                // Forgetting the mapping here lets SDL reuse the finger id, while the queued up
                // event already carries our own id.
                fingers_.erase(it);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is reported as taken but queues nothing, because the key is already
            // held.
            if (event.key.repeat)
                return true;
            InjectKey(event.key.keysym.sym, event.type == SDL_KEYDOWN);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            InjectGamepadButton(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                                event.type == SDL_CONTROLLERBUTTONDOWN, event.cbutton.which);
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
            // SDL axes span -32768 to 32767, so full negative deflection divides to slightly below
            // -1 and is clamped; triggers are limited to 0..1.
            const bool trigger =
                axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            const float value =
                std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, trigger ? 0.0f : -1.0f, 1.0f);
            InjectGamepadAxis(axis, value, event.caxis.which);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED:
            InjectGamepadRemoved(event.cdevice.which);
            return true;
        default:
            return false;
    }
}

// Covers two sources: presses waiting in the queue and whatever is held now. Something found in
// both gets two releases, and the second has no effect because Apply and Press ignore an up for
// what is not held. The queue is copied first, since appending to it while iterating would
// invalidate the loop.
void Input::ReleaseAll() {
    // Presses still queued would otherwise come into effect after the releases of what is down.
    const std::vector<Event> queued = queue_;
    for (const Event& e : queued) {
        if (e.change == Change::PointerDown)
            queue_.push_back({Change::PointerUp, e.id, e.position});
        if (e.change == Change::Key && e.down)
            queue_.push_back({Change::Key, 0, {}, e.code, false});
        if (e.change == Change::PadButton && e.down)
            queue_.push_back({Change::PadButton, e.id, {}, e.code, false});
    }
    for (const PointerState& p : pointers_)
        if (p.held)
            queue_.push_back({Change::PointerUp, p.id, p.position});
    for (const auto& [code, state] : keys_)
        if (state.held)
            queue_.push_back({Change::Key, 0, {}, code, false});
    for (const auto& [pad, state] : pads_)
        for (const auto& [code, button] : state.buttons)
            if (button.held)
                queue_.push_back({Change::PadButton, pad, {}, code, false});
    fingers_.clear();
}

void Input::InjectPointerDown(std::int64_t id, glm::vec2 position) {
    queue_.push_back({Change::PointerDown, id, position});
}

void Input::InjectPointerMove(std::int64_t id, glm::vec2 position) {
    queue_.push_back({Change::PointerMove, id, position});
}

void Input::InjectPointerUp(std::int64_t id, glm::vec2 position) {
    queue_.push_back({Change::PointerUp, id, position});
}

void Input::InjectKey(SDL_Keycode key, bool down) {
    queue_.push_back({Change::Key, 0, {}, key, down});
}

void Input::InjectGamepadButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad) {
    queue_.push_back({Change::PadButton, pad, {}, static_cast<int>(button), down});
}

// A non-finite value becomes 0; an infinity would otherwise win every comparison in GamepadAxis.
void Input::InjectGamepadAxis(SDL_GameControllerAxis axis, float value, SDL_JoystickID pad) {
    queue_.push_back(
        {Change::PadAxis, pad, {}, static_cast<int>(axis), false, std::isfinite(value) ? value : 0.0f});
}

void Input::InjectGamepadRemoved(SDL_JoystickID pad) {
    queue_.push_back({Change::PadRemoved, pad});
}

// The result points into pointers_, so it must not be kept past the next BeginFrame, which erases
// and appends records. A pointer released this frame is still found.
const PointerState* Input::FindPointer(std::int64_t id) const {
    for (const PointerState& p : pointers_)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Until a screen size is set the pixels come back unchanged, which avoids dividing by zero. On a
// 960 x 540 screen, pixel (480, 270) maps to (960, 540).
glm::vec2 Input::ToReference(glm::vec2 pixels) const {
    if (screenSize_.x <= 0 || screenSize_.y <= 0)
        return pixels;
    return pixels * kReferenceResolution / glm::vec2(screenSize_);
}

bool Input::KeyPressed(SDL_Keycode key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.pressed;
}

bool Input::KeyHeld(SDL_Keycode key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.held;
}

bool Input::KeyReleased(SDL_Keycode key) const {
    auto it = keys_.find(key);
    return it != keys_.end() && it->second.released;
}

bool Input::GamepadButtonPressed(SDL_GameControllerButton button) const {
    for (const auto& [id, pad] : pads_) {
        auto it = pad.buttons.find(button);
        if (it != pad.buttons.end() && it->second.pressed)
            return true;
    }
    return false;
}

bool Input::GamepadButtonHeld(SDL_GameControllerButton button) const {
    for (const auto& [id, pad] : pads_) {
        auto it = pad.buttons.find(button);
        if (it != pad.buttons.end() && it->second.held)
            return true;
    }
    return false;
}

// A button still held on another pad hides the release, so several pads act as one. A release
// followed by a new press in the same frame also reads false here.
bool Input::GamepadButtonReleased(SDL_GameControllerButton button) const {
    if (GamepadButtonHeld(button))
        return false;
    for (const auto& [id, pad] : pads_) {
        auto it = pad.buttons.find(button);
        if (it != pad.buttons.end() && it->second.released)
            return true;
    }
    return false;
}

// Compares magnitudes but returns the signed value: -0.8 on one pad beats 0.5 on another. On equal
// magnitudes the pad with the lower id wins, as the map is ordered by id.
float Input::GamepadAxis(SDL_GameControllerAxis axis) const {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX)
        return 0.0f;
    float best = 0.0f;
    for (const auto& [id, pad] : pads_) {
        const float v = pad.axes[static_cast<std::size_t>(axis)];
        if (std::fabs(v) > std::fabs(best))
            best = v;
    }
    return best;
}

int Input::gamepadCount() const {
    // Pads removed this frame are still in the map, so they are left out of the count.
    return static_cast<int>(
        std::count_if(pads_.begin(), pads_.end(), [](const auto& e) { return !e.second.removed; }));
}

// Keyboard and pad each give -1, 0 or 1 before being summed and clamped, so right on both stays 1
// and right against left gives 0. Holding Right and D together counts once.
float Input::HorizontalRaw() const {
    int keyboard = 0;
    if (KeyHeld(SDLK_RIGHT) || KeyHeld(SDLK_d))
        ++keyboard;
    if (KeyHeld(SDLK_LEFT) || KeyHeld(SDLK_a))
        --keyboard;
    int pad = 0;
    if (GamepadButtonHeld(SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
        ++pad;
    if (GamepadButtonHeld(SDL_CONTROLLER_BUTTON_DPAD_LEFT))
        --pad;
    // The stick is read when the d-pad gives no direction, including when both of its sides are
    // held. A deflection of exactly 0.5 does not count.
    if (pad == 0) {
        const float stick = GamepadAxis(SDL_CONTROLLER_AXIS_LEFTX);
        if (stick > kStickThreshold)
            pad = 1;
        if (stick < -kStickThreshold)
            pad = -1;
    }
    return static_cast<float>(std::clamp(keyboard + pad, -1, 1));
}

float Input::AxisRaw(std::string_view name) const {
    if (name == kHorizontalAxis)
        return HorizontalRaw();
    // The insert succeeds the first time a name is seen, which limits the warning to once per name
    // even if it is polled each frame.
    if (unknownAxes_.insert(std::string(name)).second)
        Log::Warning("Input axis '" + std::string(name) + "' does not exist; it reads 0");
    return 0.0f;
}

}  // namespace Tamberlo::Engine
