/*
 * Converts level task kinds to and from their names, using one table for both directions.
 */
#include "core/LevelTaskType.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Ordered by enumerator value, TASK_EMPTY at 0 to TASK_POLICE_CHASE at 8; a new kind needs its
// name at the matching index.
constexpr std::array<std::string_view, 9> kNames{
    "TASK_EMPTY",       "TASK_TIME_LIMIT",   "TASK_COLLECT_COINS", "TASK_COLLECT_EPISODE_ITEM",
    "TASK_DESTROY",     "TASK_EVO_BACKFLIP", "TASK_EVO_FRONTFLIP", "TASK_SECURE_DELIVERY",
    "TASK_POLICE_CHASE"};
}  // namespace

std::string ToString(LevelTaskType value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<LevelTaskType> ParseLevelTaskType(std::string_view text) {
    return EnumNames::Parse<LevelTaskType>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
