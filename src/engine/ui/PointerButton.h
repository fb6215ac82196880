#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// Which button of a pointer an event comes from: a touch counts as the left button.
enum class PointerButton : std::int32_t {
    Left = 0,    ///< a touch or the left mouse button
    Right = 1,   ///< the right mouse button
    Middle = 2,  ///< the middle mouse button
};

/// The value's name ("Left", ...); "Unknown" for a value outside the enumeration.
const char* ToString(PointerButton value);

}  // namespace Tamberlo::Engine
