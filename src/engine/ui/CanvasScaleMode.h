#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// How a canvas turns its 1920 x 1080 reference layout into screen pixels.
enum class CanvasScaleMode : std::int32_t {
    ShrinkToFit = 0,  ///< the smaller of the width and height ratios: the whole reference area stays visible
    MatchWidth = 1,   ///< the width ratio: the reference width fills the screen width
    MatchHeight = 2,  ///< the height ratio: the reference height fills the screen height
};

/// The value's name ("ShrinkToFit", ...); "Unknown" for a value outside the enumeration.
const char* ToString(CanvasScaleMode value);

}  // namespace Tamberlo::Engine
