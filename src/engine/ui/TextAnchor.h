#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// Where content sits inside a rectangle: text in a label, children in a layout group.
enum class TextAnchor : std::int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// The value's name ("UpperLeft", ...); "Unknown" for a value outside the enumeration.
const char* ToString(TextAnchor value);

}  // namespace Tamberlo::Engine
