#pragma once

#include "core/EpisodeItemType.h"
#include "core/LevelTaskType.h"

namespace Tamberlo {

/// One task of a level, and its running tally while the level is played.
class LevelTask {
public:
    LevelTaskType taskType = LevelTaskType::TASK_EMPTY;  ///< the kind of task
    float currentValue = 0.0f;                           ///< progress so far (seconds or a count)
    float minimalValueToAchieve = 0.0f;  ///< most seconds allowed for a time limit, least count otherwise
    float starOneThreshold = 0.0f;       ///< progress for one star (counting tasks)
    float starTwoThreshold = 0.0f;       ///< progress for two stars (counting tasks)
    float starThreeThreshold = 0.0f;     ///< progress for three stars (counting tasks)
    EpisodeItemType collectItemType = EpisodeItemType::NONE;  ///< the cup a cup task asks for; NONE otherwise

    /// Resets the tally to 0.
    void InitTask();
    /// Adds to the tally.
    void AddTaskValue(int valueToAdd);
    /// A time limit is met at or under its target; every other kind at or over it. False for NaN.
    bool IsTaskCompleted() const;
    /// Stars 0 to 3: by thresholds for counting tasks, 3 or 0 by completion for the others.
    int GetStars() const;
};

}  // namespace Tamberlo
