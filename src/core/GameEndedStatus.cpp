/*
 * Converts end statuses to and from text, with one name table serving both directions.
 */
#include "core/GameEndedStatus.h"

#include <array>

#include "core/EnumNames.h"

namespace Tamberlo {

namespace {
// Names stand in the order of the enumerator values, so index 2 is FAILED_TIME_IS_UP; a new status
// needs its name at the matching position.
constexpr std::array<std::string_view, 6> kNames{"PASSED",
                                                 "FAILED",
                                                 "FAILED_TIME_IS_UP",
                                                 "FAILED_UNDELIVERED",
                                                 "FAILED_VEHICLE_DESTROYED",
                                                 "FAILED_VEHICLE_BUSTED"};
}  // namespace

std::string ToString(GameEndedStatus value) {
    return EnumNames::ToString(std::span<const std::string_view>(kNames), value);
}

std::optional<GameEndedStatus> ParseGameEndedStatus(std::string_view text) {
    return EnumNames::Parse<GameEndedStatus>(std::span<const std::string_view>(kNames), text);
}

}  // namespace Tamberlo
