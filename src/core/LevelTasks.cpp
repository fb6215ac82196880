/*
 * Answers questions about a level's task list by searching it for the first task of a kind;
 * nothing is cached, so edits to the list show at once.
 */
#include "core/LevelTasks.h"

namespace Tamberlo {

// The pointer leads into the vector, so it must not be kept across changes to the list.
const LevelTask* LevelTasks::FirstOfType(LevelTaskType type) const {
    for (const LevelTask& task : levelTasks) {
        if (task.taskType == type)
            return &task;
    }
    return nullptr;
}

bool LevelTasks::HasCollectEpisodeItemTask() const {
    return FirstOfType(LevelTaskType::TASK_COLLECT_EPISODE_ITEM) != nullptr;
}

EpisodeItemType LevelTasks::GetEpisodeItemType() const {
    const LevelTask* task = FirstOfType(LevelTaskType::TASK_COLLECT_EPISODE_ITEM);
    return task != nullptr ? task->collectItemType : EpisodeItemType::NONE;
}

bool LevelTasks::HasSecureDeliveryTask() const {
    return FirstOfType(LevelTaskType::TASK_SECURE_DELIVERY) != nullptr;
}

bool LevelTasks::HasPoliceChaseTask() const {
    return FirstOfType(LevelTaskType::TASK_POLICE_CHASE) != nullptr;
}

}  // namespace Tamberlo
