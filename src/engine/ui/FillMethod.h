#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// Which part of a filled image is shown for a fill amount.
enum class FillMethod : std::int32_t {
    Horizontal = 0,  ///< from the left edge rightwards
    Vertical = 1,    ///< from the bottom edge upwards
    Radial360 = 2,   ///< clockwise from twelve o'clock around the centre
};

/// The value's name ("Horizontal", ...); "Unknown" for a value outside the enumeration.
const char* ToString(FillMethod value);

}  // namespace Tamberlo::Engine
