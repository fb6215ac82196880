#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// What an animation track drives on its target object.
enum class AnimatedProperty : std::int32_t {
    LocalPosition = 0,  ///< transform local position (x, y, z of the key value), world units
    LocalScale = 1,     ///< transform local scale (x, y, z of the key value)
    RotationZ = 2,      ///< local rotation about Z in degrees (x of the key value)
    Color = 3,          ///< RGBA colour 0..1, handed to the object's colour receivers
    Active = 4,         ///< the object's own active flag (x >= 0.5 is active)
};

/// "LocalPosition", "LocalScale", "RotationZ", "Color" or "Active".
const char* ToString(AnimatedProperty property);

}  // namespace Tamberlo::Engine
