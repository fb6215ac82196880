#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// Trophy cup tier of an episode.
enum class EpisodeItemType : std::int32_t {
    NONE = 0,
    CUP_BRONZE = 1,
    CUP_SILVER = 2,
    CUP_GOLD = 3,
};

/// Number of values of EpisodeItemType; they run from 0 to 3.
inline constexpr std::int32_t kEpisodeItemTypeCount = 4;

/// The value's name as written in code and content ("NONE"); a value outside the enumeration gives its
/// number.
std::string ToString(EpisodeItemType value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<EpisodeItemType> ParseEpisodeItemType(std::string_view text);

}  // namespace Tamberlo
