#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// One pointer touching the screen this frame: a finger, or the mouse with its left button down.
/// Screen positions have their origin at the top-left, y down.
struct PointerState {
    std::int64_t id = 0;                ///< Input::kMousePointerId for the mouse; fingers count up from 0
    bool isMouse = false;               ///< the mouse rather than a finger
    glm::vec2 position{0.0f};           ///< where it is now, pixels
    glm::vec2 referencePosition{0.0f};  ///< the same in 1920 x 1080 reference units
    glm::vec2 pressPosition{0.0f};      ///< where it went down, pixels
    glm::vec2 delta{0.0f};              ///< movement since the previous frame, pixels
    bool pressed = false;               ///< went down this frame
    bool held = false;                  ///< is down now
    bool released = false;              ///< came up this frame (the record goes next frame)
};

}  // namespace Tamberlo::Engine
