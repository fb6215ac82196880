/*
 * Turns game states into names and names into states, both through one table handed to the shared
 * EnumNames helpers.
 */
#include "core/GameState.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Indexed by the enumerator's value, so STATE_PAUSED (3) must stay fourth.
constexpr std::array<std::string_view, 5> kNames{"STATE_UNKNOWN", "STATE_BEFORE_PLAY", "STATE_PLAY",
                                                 "STATE_PAUSED", "STATE_ENDED"};
}  // namespace

std::string ToString(GameState value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<GameState> ParseGameState(std::string_view text) {
    return EnumNames::Parse<GameState>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
