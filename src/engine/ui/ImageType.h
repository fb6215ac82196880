#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// How an image lays its sprite into its rectangle.
enum class ImageType : std::int32_t {
    Simple = 0,  ///< stretched over the rectangle
    Sliced = 1,  ///< nine-slice: corners keep their size, edges and centre stretch
    Filled = 2,  ///< only the part given by fillAmount and fillMethod is drawn
};

/// The value's name ("Simple", ...); "Unknown" for a value outside the enumeration.
const char* ToString(ImageType value);

}  // namespace Tamberlo::Engine
