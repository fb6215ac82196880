/*
 * Converts game types to and from their names through one table and the shared EnumNames helpers.
 */
#include "core/GameType.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Entry order follows the enumerator values: ENDLESS is 1.
constexpr std::array<std::string_view, 2> kNames{"LEVELS", "ENDLESS"};
}  // namespace

std::string ToString(GameType value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<GameType> ParseGameType(std::string_view text) {
    return EnumNames::Parse<GameType>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
