/*
 * Converts flip kinds to and from text through a single shared table.
 */
#include "core/EvolutionType.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Indexed by enum value, so swapping the entries would swap both conversions.
constexpr std::array<std::string_view, 2> kNames{"EVO_BACKFLIP", "EVO_FRONTFLIP"};
}  // namespace

std::string ToString(EvolutionType value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<EvolutionType> ParseEvolutionType(std::string_view text) {
    return EnumNames::Parse<EvolutionType>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
