#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/LevelTaskResult.h"

namespace Tamberlo {

/// The verdict of a finished level: win or lose, the level's stars and one record per judged task.
class GameEndResult {
public:
    /// Win or lose.
    enum class Status : std::int32_t {
        WIN = 0,
        LOSE = 1,
    };

    Status status = Status::WIN;                    ///< the verdict
    int stars = 0;                                  ///< stars of the level, 0 to 3; 0 for LOSE
    std::vector<LevelTaskResult> levelTaskResults;  ///< one record per judged task

    /// The last TASK_TIME_LIMIT record failed; false when there is none.
    bool IsTimeOutFailed() const;
    /// The last TASK_POLICE_CHASE record failed; false when there is none.
    bool IsBustedFailed() const;

private:
    bool LastOfTypeFailed(LevelTaskType type) const;
};

/// "WIN" or "LOSE"; a value outside the enumeration gives its number.
std::string ToString(GameEndResult::Status value);

}  // namespace Tamberlo
