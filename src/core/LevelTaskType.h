#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// Kind of level task.
enum class LevelTaskType : std::int32_t {
    TASK_EMPTY = 0,
    TASK_TIME_LIMIT = 1,
    TASK_COLLECT_COINS = 2,
    TASK_COLLECT_EPISODE_ITEM = 3,
    TASK_DESTROY = 4,
    TASK_EVO_BACKFLIP = 5,
    TASK_EVO_FRONTFLIP = 6,
    TASK_SECURE_DELIVERY = 7,
    TASK_POLICE_CHASE = 8,
};

/// Number of values of LevelTaskType; they run from 0 to 8.
inline constexpr std::int32_t kLevelTaskTypeCount = 9;

/// The value's name as written in code and content ("TASK_EMPTY"); a value outside the enumeration gives its
/// number.
std::string ToString(LevelTaskType value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<LevelTaskType> ParseLevelTaskType(std::string_view text);

}  // namespace Tamberlo
