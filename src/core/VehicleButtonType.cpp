/*
 * Turns driving buttons into their names and back through a single table.
 */
#include "core/VehicleButtonType.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Listed in enum order, as position gives the value: BOOST is 2.
constexpr std::array<std::string_view, 3> kNames{"BACK", "FRONT", "BOOST"};
}  // namespace

std::string ToString(VehicleButtonType value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<VehicleButtonType> ParseVehicleButtonType(std::string_view text) {
    return EnumNames::Parse<VehicleButtonType>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
