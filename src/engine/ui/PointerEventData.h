#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/ui/PointerButton.h"

namespace Tamberlo::Engine {

class GameObject;

/// What a pointer hook is told about the pointer. Screen positions are pixels, origin top-left,
/// y down. The object pointers are valid for the duration of the hook only.
struct PointerEventData {
    std::int64_t pointerId = 0;  ///< Input's pointer id (Input::kMousePointerId for the mouse)
    bool isMouse = false;        ///< the mouse rather than a finger
    PointerButton button = PointerButton::Left;  ///< the button that went down
    glm::vec2 position{0.0f};                    ///< where the pointer is now, pixels
    glm::vec2 pressPosition{0.0f};               ///< where it went down, pixels
    glm::vec2 delta{0.0f};                       ///< movement since the previous frame, pixels
    float scaleFactor = 1.0f;                    ///< screen pixels per canvas unit of the canvas that was hit
    GameObject* pointerCurrentRaycast = nullptr;  ///< the topmost touch target under the pointer now, or null
    GameObject* pointerPress = nullptr;           ///< the touch target that took the down, or null
    GameObject* pointerDrag = nullptr;            ///< the object receiving drag hooks, or null
    bool dragging = false;                        ///< moved past the drag threshold since the down
    bool eligibleForClick = true;                 ///< a release now would still count as a click
};

}  // namespace Tamberlo::Engine
