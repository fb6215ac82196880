#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// Screen of the menu.
enum class MenuScreenType : std::int32_t {
    EPISODES_SCREEN = 0,
    LEVELS_SCREEN = 1,
    VEHICLE_SELECTION_SCREEN = 2,
    UNKNOWN = 3,
};

/// Number of values of MenuScreenType; they run from 0 to 3.
inline constexpr std::int32_t kMenuScreenTypeCount = 4;

/// The value's name as written in code and content ("EPISODES_SCREEN"); a value outside the enumeration gives
/// its number.
std::string ToString(MenuScreenType value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<MenuScreenType> ParseMenuScreenType(std::string_view text);

}  // namespace Tamberlo
