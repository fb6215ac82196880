#pragma once

#include <cstdint>
#include <string>

namespace Tamberlo::Engine {

/// Degrees of freedom of a 2D body that the simulation holds fixed; values combine as bit flags.
enum class RigidbodyConstraints2D : std::int32_t {
    None = 0,             ///< free
    FreezePositionX = 1,  ///< the body's origin keeps its world x
    FreezePositionY = 2,  ///< the body's origin keeps its world y
    FreezePosition = 3,   ///< both coordinates kept
    FreezeRotation = 4,   ///< the body does not turn
    FreezeAll = 7,        ///< nothing moves
};

/// Union of two sets of constraints.
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
/// Intersection of two sets of constraints.
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
/// True when every flag of `flags` is set in `value`.
constexpr bool HasConstraint(RigidbodyConstraints2D value, RigidbodyConstraints2D flags) {
    return (value & flags) == flags;
}

/// The set flags joined by '|' ("FreezePositionX|FreezeRotation"), "None" when empty.
std::string ToString(RigidbodyConstraints2D constraints);

}  // namespace Tamberlo::Engine
