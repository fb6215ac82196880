/*
 * Converts episodes to and from text, with one name table serving both directions.
 */
#include "core/GameEpisode.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Order follows the enumerator values, which puts UNDEFINED at index 4.
constexpr std::array<std::string_view, 5> kNames{"E01", "E02", "E03", "E04", "UNDEFINED"};
}  // namespace

std::string ToString(GameEpisode value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<GameEpisode> ParseGameEpisode(std::string_view text) {
    return EnumNames::Parse<GameEpisode>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
