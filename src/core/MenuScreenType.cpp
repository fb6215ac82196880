/*
 * Turns menu screens into their names and back through a single table.
 */
#include "core/MenuScreenType.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// A name's position is its enum value, so a new screen needs its name at the matching index.
constexpr std::array<std::string_view, 4> kNames{"EPISODES_SCREEN", "LEVELS_SCREEN",
                                                 "VEHICLE_SELECTION_SCREEN", "UNKNOWN"};
}  // namespace

std::string ToString(MenuScreenType value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<MenuScreenType> ParseMenuScreenType(std::string_view text) {
    return EnumNames::Parse<MenuScreenType>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
