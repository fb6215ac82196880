#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// Driving button.
enum class VehicleButtonType : std::int32_t {
    BACK = 0,
    FRONT = 1,
    BOOST = 2,
};

/// Number of values of VehicleButtonType; they run from 0 to 2.
inline constexpr std::int32_t kVehicleButtonTypeCount = 3;

/// The value's name as written in code and content ("BACK"); a value outside the enumeration gives its
/// number.
std::string ToString(VehicleButtonType value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<VehicleButtonType> ParseVehicleButtonType(std::string_view text);

}  // namespace Tamberlo
