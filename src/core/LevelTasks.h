#pragma once

#include <vector>

#include "core/EpisodeItemType.h"
#include "core/LevelTask.h"

namespace Tamberlo {

/// The tasks of a level, in display order.
class LevelTasks {
public:
    std::vector<LevelTask> levelTasks;  ///< the tasks; a level shows and judges them in this order

    /// True when some task is TASK_COLLECT_EPISODE_ITEM.
    bool HasCollectEpisodeItemTask() const;
    /// The cup of the first TASK_COLLECT_EPISODE_ITEM task; NONE when there is none.
    EpisodeItemType GetEpisodeItemType() const;
    /// True when some task is TASK_SECURE_DELIVERY.
    bool HasSecureDeliveryTask() const;
    /// True when some task is TASK_POLICE_CHASE.
    bool HasPoliceChaseTask() const;

private:
    const LevelTask* FirstOfType(LevelTaskType type) const;
};

}  // namespace Tamberlo
