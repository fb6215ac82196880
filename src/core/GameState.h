#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// State of the level being played.
enum class GameState : std::int32_t {
    STATE_UNKNOWN = 0,
    STATE_BEFORE_PLAY = 1,
    STATE_PLAY = 2,
    STATE_PAUSED = 3,
    STATE_ENDED = 4,
};

/// Number of values of GameState; they run from 0 to 4.
inline constexpr std::int32_t kGameStateCount = 5;

/// The value's name as written in code and content ("STATE_UNKNOWN"); a value outside the enumeration gives
/// its number.
std::string ToString(GameState value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<GameState> ParseGameState(std::string_view text);

}  // namespace Tamberlo
