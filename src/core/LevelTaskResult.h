#pragma once

#include "core/LevelTaskType.h"

namespace Tamberlo {

/// The judged outcome of one task at the end of a level.
struct LevelTaskResult {
    bool passed = false;                                 ///< the task counts as fulfilled
    LevelTaskType taskType = LevelTaskType::TASK_EMPTY;  ///< copied from the task
    float valueAchieved = 0.0f;                          ///< progress at the end (seconds or a count)
    float minimalValueToAchieve = 0.0f;                  ///< the task's target
    int stars = 0;                                       ///< stars earned by this task, 0 to 3
};

}  // namespace Tamberlo
