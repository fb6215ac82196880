#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// One of the four episodes, or none.
enum class GameEpisode : std::int32_t {
    E01 = 0,
    E02 = 1,
    E03 = 2,
    E04 = 3,
    UNDEFINED = 4,
};

/// Number of values of GameEpisode; they run from 0 to 4.
inline constexpr std::int32_t kGameEpisodeCount = 5;

/// The value's name as written in code and content ("E01"); a value outside the enumeration gives its number.
std::string ToString(GameEpisode value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<GameEpisode> ParseGameEpisode(std::string_view text);

}  // namespace Tamberlo
