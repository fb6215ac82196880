#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tamberlo {

/// How a level ended.
enum class GameEndedStatus : std::int32_t {
    PASSED = 0,
    FAILED = 1,
    FAILED_TIME_IS_UP = 2,
    FAILED_UNDELIVERED = 3,
    FAILED_VEHICLE_DESTROYED = 4,
    FAILED_VEHICLE_BUSTED = 5,
};

/// Number of values of GameEndedStatus; they run from 0 to 5.
inline constexpr std::int32_t kGameEndedStatusCount = 6;

/// The value's name as written in code and content ("PASSED"); a value outside the enumeration gives its
/// number.
std::string ToString(GameEndedStatus value);
/// The value named exactly text (case-sensitive), or nothing.
std::optional<GameEndedStatus> ParseGameEndedStatus(std::string_view text);

}  // namespace Tamberlo
