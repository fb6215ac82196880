#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// Kind of game started from the menu.
enum class GameType : std::int32_t {
    LEVELS = 0,
    ENDLESS = 1,
};

/// Number of values of GameType; they run from 0 to 1.
inline constexpr std::int32_t kGameTypeCount = 2;

/// The value's name as written in code and content ("LEVELS"); a value outside the enumeration gives its
/// number.
std::string ToString(GameType value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<GameType> ParseGameType(std::string_view text);

}  // namespace Tamberlo
