#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// How a 2D body takes part in the simulation.
enum class RigidbodyType2D : std::int32_t {
    Dynamic = 0,    ///< moved by forces, gravity and contacts
    Kinematic = 1,  ///< moved only by its velocity; pushes dynamic bodies, is never pushed
    Static = 2,     ///< does not move by itself; follows its transform
};

/// "Dynamic", "Kinematic" or "Static".
const char* ToString(RigidbodyType2D type);

}  // namespace Tamberlo::Engine
