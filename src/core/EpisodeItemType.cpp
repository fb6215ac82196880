/*
 * Converts cup tiers to and from text through one table that both directions share.
 */
#include "core/EpisodeItemType.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Order follows the enum values: 3 prints as CUP_GOLD, 4 as "4".
constexpr std::array<std::string_view, 4> kNames{"NONE", "CUP_BRONZE", "CUP_SILVER", "CUP_GOLD"};
}  // namespace

std::string ToString(EpisodeItemType value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<EpisodeItemType> ParseEpisodeItemType(std::string_view text) {
    return EnumNames::Parse<EpisodeItemType>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
