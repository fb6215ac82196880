#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// The long axis of a capsule collider.
enum class CapsuleDirection2D : std::int32_t {
    Vertical = 0,    ///< rounded ends at the top and bottom
    Horizontal = 1,  ///< rounded ends at the left and right
};

/// "Vertical" or "Horizontal".
const char* ToString(CapsuleDirection2D direction);

}  // namespace Tamberlo::Engine
