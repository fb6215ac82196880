#pragma once

#include <vector>

#include "core/CollectableType.h"
#include "core/EpisodeItemType.h"
#include "core/EvolutionType.h"
#include "core/GameEndResult.h"
#include "core/GameEndedStatus.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo {

class GameLevelsData;
class GameLevelData;
class LevelTask;
class ItemCollectChannel;
class DestroyActionChannel;
class EvolutionChannel;
class GameTimerController;

/// Keeps the tally of the level's tasks during play and judges them when the level ends.
class LevelTasksController : public Engine::Behaviour {
public:
    const GameLevelsData* gameLevelsData = nullptr;          ///< the level catalogue
    GameLevelData* _currentGameLevelData = nullptr;          ///< the level being played
    std::vector<LevelTask>* _levelTasks = nullptr;           ///< the catalogue's own task list
    ItemCollectChannel* _itemCollectChannel = nullptr;       ///< coins, cups and nitro
    DestroyActionChannel* _destroyActionChannel = nullptr;   ///< broken objects
    EvolutionChannel* _evolutionChannel = nullptr;           ///< flips
    LevelTask* _timeLimitTask = nullptr;                     ///< slot of TASK_TIME_LIMIT
    LevelTask* _collectCoinTask = nullptr;                   ///< slot of TASK_COLLECT_COINS
    LevelTask* _collectEpisodeItemTask = nullptr;            ///< slot of TASK_COLLECT_EPISODE_ITEM
    LevelTask* _destroyActionTask = nullptr;                 ///< slot of TASK_DESTROY
    LevelTask* _evolutionFrontFlipActionTask = nullptr;      ///< slot of TASK_EVO_FRONTFLIP
    LevelTask* _evolutionBackFlipActionTask = nullptr;       ///< slot of TASK_EVO_BACKFLIP
    LevelTask* _secureDeliveryTask = nullptr;                ///< slot of TASK_SECURE_DELIVERY
    LevelTask* _emptyTask = nullptr;                         ///< slot of TASK_EMPTY
    LevelTask* _policeChaseTask = nullptr;                   ///< slot of TASK_POLICE_CHASE
    GameTimerController* _timerController = nullptr;         ///< the level timer on the same object

    /// Looks the level up, fills the slots, zeroes the tallies and starts the timer. Throws
    /// ArgumentOutOfRangeError("taskType") for a task kind outside the nine.
    void Init();
    /// Judges the tasks for the way the level ended.
    GameEndResult EvaluateGameEnd(GameEndedStatus status);
    /// True when the level has a time limit.
    bool HasTimeLimitTask() const { return _timeLimitTask != nullptr; }
    /// True when the level carries a load.
    bool HasSecureDeliveryTask() const { return _secureDeliveryTask != nullptr; }
    /// True when the level is a police chase.
    bool HasPoliceChaseTask() const { return _policeChaseTask != nullptr; }
    /// The cup the level offers; NONE without a cup task.
    EpisodeItemType GetEpisodeItemType() const;

    /// Item-collected handler.
    void ItemCollected(int collectedAmount, CollectableType collectableType);
    /// Object-destroyed handler.
    void ItemDestroyed(int destroyedAmount);
    /// Flips handler.
    void EvolutionMade(int evolutionAmount, EvolutionType evolutionType);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool HasCollectEpisodeItemTask() const { return _collectEpisodeItemTask != nullptr; }
};

}  // namespace Tamberlo
