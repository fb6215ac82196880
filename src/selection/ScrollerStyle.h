#pragma once

#include <cstdint>
#include <string>

namespace Tamberlo {

/// Layout of the vehicle carousel.
enum class ScrollerStyle : std::int32_t {
    Line = 0,    ///< side by side along the carousel's x axis
    Circle = 1,  ///< on a horizontal ring seen in perspective
};

/// The value's name ("Line", "Circle"); a value outside the enumeration gives its number.
std::string ToString(ScrollerStyle value);

}  // namespace Tamberlo
