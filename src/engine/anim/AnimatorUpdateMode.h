#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// Which clock an animator advances with.
enum class AnimatorUpdateMode : std::int32_t {
    Scaled = 0,    ///< game time: stops while the time scale is 0
    Unscaled = 1,  ///< real time: runs while the game is frozen (popups, fades)
};

/// "Scaled" or "Unscaled".
const char* ToString(AnimatorUpdateMode mode);

}  // namespace Tamberlo::Engine
