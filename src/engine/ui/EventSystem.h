#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/input/PointerState.h"
#include "engine/ui/PointerEventType.h"

namespace Tamberlo::Engine {

class GameObject;
class Input;
class Runtime;
class Canvas;
class RenderSystem;
struct PointerEventData;

/// Routes every pointer of the runtime's Input (each finger and the mouse, independently) to the
/// interface at the start of each frame, after Input has taken the frame's changes:
///  - a press goes to the topmost touch target under it (root canvases front to back by sorting
///    order, elements in reverse hierarchy order): OnPointerDown;
///  - its release goes to the element that took the down, wherever the pointer is: OnPointerUp;
///    then OnPointerClick when it was released over the same element (the same click receiver);
///  - once it has moved dragThreshold pixels from where it went down: OnBeginDrag, then OnDrag
///    each frame it moves, OnEndDrag on release. If the drag is taken by an object other than the
///    one that takes the click (an item in a scroll view), the release is no click.
/// Each hook reaches every live behaviour on the hit object. When none of them declares the event
/// type (IPointerHandler), it also reaches the live behaviours on the nearest ancestor that has a
/// behaviour declaring it. Canvases are laid out for Input's screen size (the render target's
/// while Input has none).
class EventSystem : public System {
public:
    /// Movement from the press point, pixels, before a drag begins, unless changed.
    static constexpr float kDefaultDragThreshold = 10.0f;

    /// Makes sure the runtime's Input exists and runs before this system.
    explicit EventSystem(Runtime& runtime);
    /// The runtime's event system, added on first use.
    static EventSystem& Of(Runtime& runtime);

    /// Routes this frame's pointers (frame step 1, after Input).
    void OnFrameBegin(Runtime& runtime) override;

    /// Movement from the press point, pixels, that starts a drag.
    float dragThreshold() const { return dragThreshold_; }
    /// Values below 0 count as 0.
    void SetDragThreshold(float pixels);

    /// The topmost touch target under a screen pixel over every live root canvas, null when none.
    GameObject* Raycast(glm::vec2 pixels) const;
    /// The object that took a held pointer's down (null when it hit nothing or is not held).
    GameObject* pressedObject(std::int64_t pointerId) const;
    /// Pointers currently tracked (held, or released this frame).
    int trackedPointerCount() const { return static_cast<int>(pointers_.size()); }

private:
    struct Tracked {
        Ref<GameObject> hit;    ///< the touch target the down landed on
        Ref<GameObject> press;  ///< the object that takes the click
        Ref<GameObject> drag;   ///< the object that takes drag hooks, empty when none declares them
        glm::vec2 pressPosition{0.0f};
        bool dragging = false;
        bool eligibleForClick = true;
    };

    void UpdateScreenSize() const;
    void Press(const PointerState& pointer);
    void Move(const PointerState& pointer);
    void Release(const PointerState& pointer);
    PointerEventData MakeData(const PointerState& pointer, const Tracked* tracked, GameObject* current) const;
    void Send(GameObject* hit, PointerEventType type, const PointerEventData& data);
    static GameObject* Receiver(GameObject* hit, PointerEventType type);
    static bool Declares(const GameObject& object, PointerEventType type);

    Runtime& runtime_;
    Input& input_;
    float dragThreshold_ = kDefaultDragThreshold;
    std::map<std::int64_t, Tracked> pointers_;
    // Kept between frames, so that a frame allocates nothing for them once warmed up.
    std::vector<PointerState> framePointers_;
    /// The runtime's render system once found (systems stay until the runtime ends).
    mutable RenderSystem* render_ = nullptr;
    /// The screen size last given to the root canvases and the hierarchy version after it: while
    /// both hold, every live root canvas has it (a canvas going live moves the version).
    mutable glm::ivec2 appliedSize_{0, 0};
    mutable std::uint64_t appliedVersion_ = 0;
    mutable std::vector<Canvas*> raycastCanvases_;  ///< Raycast's own list, kept the same way
};

}  // namespace Tamberlo::Engine
