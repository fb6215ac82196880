#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// How the route grows its tiles.
enum class RouteGenerationMode : std::int32_t {
    ROUTE_GENERATE_ALL_TILES = 0,
    ROUTE_GENERATE_NEXT_TILE = 1,
    ROUTE_GENERATE_RANDOM_TILE = 2,
};

/// Number of values of RouteGenerationMode; they run from 0 to 2.
inline constexpr std::int32_t kRouteGenerationModeCount = 3;

/// The value's name as written in code and content ("ROUTE_GENERATE_ALL_TILES"); a value outside the
/// enumeration gives its number.
std::string ToString(RouteGenerationMode value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<RouteGenerationMode> ParseRouteGenerationMode(std::string_view text);

}  // namespace Tamberlo
