#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// An axis of an interface rectangle.
enum class RectAxis : std::int32_t {
    Horizontal = 0,  ///< x, width
    Vertical = 1,    ///< y, height
};

/// The value's name ("Horizontal", ...); "Unknown" for a value outside the enumeration.
const char* ToString(RectAxis value);

}  // namespace Tamberlo::Engine
