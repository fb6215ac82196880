/*
 * Turns route generation modes into their names and back through a single table.
 */
#include "core/RouteGenerationMode.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// A name's position is its enum value, so reordering the names would silently change what parsed
// text means.
constexpr std::array<std::string_view, 3> kNames{"ROUTE_GENERATE_ALL_TILES", "ROUTE_GENERATE_NEXT_TILE",
                                                 "ROUTE_GENERATE_RANDOM_TILE"};
}  // namespace

std::string ToString(RouteGenerationMode value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<RouteGenerationMode> ParseRouteGenerationMode(std::string_view text) {
    return EnumNames::Parse<RouteGenerationMode>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
