/*
 * Converts pickup kinds to and from text, with one name table serving both directions.
 */
#include "core/CollectableType.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// The position is the enum value, so entry 2 must stay NITRO_ITEM.
constexpr std::array<std::string_view, 3> kNames{"COIN", "EPISODE_ITEM", "NITRO_ITEM"};
}  // namespace

std::string ToString(CollectableType value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<CollectableType> ParseCollectableType(std::string_view text) {
    return EnumNames::Parse<CollectableType>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
