/*
 * Keeps a task's tally and judges it against its targets: AddTaskValue moves currentValue, and the
 * two judging methods read it without changing it.
 */
#include "core/LevelTask.h"

namespace Tamberlo {

void LevelTask::InitTask() {
    currentValue = 0.0f;
}

void LevelTask::AddTaskValue(int valueToAdd) {
    currentValue = currentValue + static_cast<float>(valueToAdd);
}

bool LevelTask::IsTaskCompleted() const {
    // Time is the one kind where less is better.
    if (taskType == LevelTaskType::TASK_TIME_LIMIT)
        return currentValue <= minimalValueToAchieve;
    return currentValue >= minimalValueToAchieve;
}

int LevelTask::GetStars() const {
    switch (taskType) {
        case LevelTaskType::TASK_COLLECT_COINS:
        case LevelTaskType::TASK_COLLECT_EPISODE_ITEM:
        case LevelTaskType::TASK_DESTROY:
        case LevelTaskType::TASK_EVO_BACKFLIP:
        case LevelTaskType::TASK_EVO_FRONTFLIP:
            // Highest threshold first, since a tally that meets it also meets lower ones: with
            // thresholds 5, 10 and 15, a tally of 12 gives 2.
            if (currentValue >= starThreeThreshold)
                return 3;
            if (currentValue >= starTwoThreshold)
                return 2;
            if (currentValue >= starOneThreshold)
                return 1;
            return 0;
        case LevelTaskType::TASK_EMPTY:
        case LevelTaskType::TASK_TIME_LIMIT:
        case LevelTaskType::TASK_SECURE_DELIVERY:
        case LevelTaskType::TASK_POLICE_CHASE:
            return IsTaskCompleted() ? 3 : 0;
    }
    // Reached just by a value outside the enumeration.
    return 0;
}

}  // namespace Tamberlo
