#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// How a force passed to a 2D body is applied.
enum class ForceMode2D : std::int32_t {
    Force = 0,    ///< a continuous force (N) acting over the next physics step
    Impulse = 1,  ///< an instant change of momentum (N·s)
};

/// "Force" or "Impulse".
const char* ToString(ForceMode2D mode);

}  // namespace Tamberlo::Engine
