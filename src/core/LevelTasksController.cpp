/*
 * Tallies a level's tasks during play and turns them into a win or a loss with stars at the end.
 * Init picks the current level's tasks, keeps one pointer per kind and starts the timer; channel
 * events then add to the matching tallies while the component is enabled. EvaluateGameEnd stops
 * the timer, builds a record for each task kept and combines the records. The tallies live in the
 * level data itself, so Init must run before each play to clear them.
 */
#include "core/LevelTasksController.h"

#include <cmath>

#include "core/DestroyActionChannel.h"
#include "core/EvolutionChannel.h"
#include "core/GameLevelData.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/GameTimerController.h"
#include "core/ItemCollectChannel.h"
#include "core/LevelTask.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"

namespace Tamberlo {

void LevelTasksController::OnCreate() { _timerController = GetComponent<GameTimerController>(); }

// Each Add here needs its matching Remove in OnDisable; a channel that is not set is skipped in
// both.
void LevelTasksController::OnEnable() {
    if (_itemCollectChannel) _itemCollectChannel->ItemCollected.Add(this, &LevelTasksController::ItemCollected);
    if (_destroyActionChannel) _destroyActionChannel->ItemDestroyed.Add(this, &LevelTasksController::ItemDestroyed);
    if (_evolutionChannel) _evolutionChannel->EvolutionMade.Add(this, &LevelTasksController::EvolutionMade);
}

void LevelTasksController::OnDisable() {
    if (_itemCollectChannel) _itemCollectChannel->ItemCollected.Remove(this, &LevelTasksController::ItemCollected);
    if (_destroyActionChannel)
        _destroyActionChannel->ItemDestroyed.Remove(this, &LevelTasksController::ItemDestroyed);
    if (_evolutionChannel) _evolutionChannel->EvolutionMade.Remove(this, &LevelTasksController::EvolutionMade);
}

void LevelTasksController::Init() {
    _currentGameLevelData = gameLevelsData ? gameLevelsData->GetGameLevelData(GameSettings::GetCurrentEpisode(),
                                                                               GameSettings::GetCurrentLevelNum())
                                           : nullptr;
    // The task pointers set below lead into this vector, so tasks must not be added or removed
    // while a level is played.
    _levelTasks = _currentGameLevelData ? &_currentGameLevelData->levelTasks.levelTasks : nullptr;
    if (_levelTasks) {
        for (LevelTask& task : *_levelTasks) {
            task.currentValue = 0.0f;
            // One pointer per kind: if a level lists a kind twice, the later task gets the events
            // and the record.
            switch (task.taskType) {
                case LevelTaskType::TASK_EMPTY: _emptyTask = &task; break;
                case LevelTaskType::TASK_TIME_LIMIT: _timeLimitTask = &task; break;
                case LevelTaskType::TASK_COLLECT_COINS: _collectCoinTask = &task; break;
                case LevelTaskType::TASK_COLLECT_EPISODE_ITEM: _collectEpisodeItemTask = &task; break;
                case LevelTaskType::TASK_DESTROY: _destroyActionTask = &task; break;
                case LevelTaskType::TASK_EVO_BACKFLIP: _evolutionBackFlipActionTask = &task; break;
                case LevelTaskType::TASK_EVO_FRONTFLIP: _evolutionFrontFlipActionTask = &task; break;
                case LevelTaskType::TASK_SECURE_DELIVERY: _secureDeliveryTask = &task; break;
                case LevelTaskType::TASK_POLICE_CHASE: _policeChaseTask = &task; break;
                default: throw Engine::ArgumentOutOfRangeError("taskType");
            }
        }
    }
    // Without a timer component the tasks are still set up, but no clock is started.
    if (!_timerController) return;
    if (_timeLimitTask) {
        _timerController->InitTimer(true, _timeLimitTask->minimalValueToAchieve);
    } else {
        // With no limit the timer still measures elapsed time, but never reports a time-out.
        _timerController->InitTimer(false, 0.0f);
    }
    // Must come after InitTimer, which clears both running flags.
    _timerController->StartTimer();
}

EpisodeItemType LevelTasksController::GetEpisodeItemType() const {
    return HasCollectEpisodeItemTask() ? _collectEpisodeItemTask->collectItemType : EpisodeItemType::NONE;
}

// Kinds other than coins and episode items are ignored, as are pickups for which the level has no
// task.
void LevelTasksController::ItemCollected(int collectedAmount, CollectableType collectableType) {
    if (collectableType == CollectableType::COIN) {
        if (_collectCoinTask) _collectCoinTask->AddTaskValue(collectedAmount);
    } else if (collectableType == CollectableType::EPISODE_ITEM) {
        if (_collectEpisodeItemTask) _collectEpisodeItemTask->AddTaskValue(collectedAmount);
    }
}

void LevelTasksController::ItemDestroyed(int destroyedAmount) {
    if (_destroyActionTask) _destroyActionTask->AddTaskValue(destroyedAmount);
}

void LevelTasksController::EvolutionMade(int evolutionAmount, EvolutionType evolutionType) {
    if (evolutionType == EvolutionType::EVO_FRONTFLIP) {
        if (_evolutionFrontFlipActionTask) _evolutionFrontFlipActionTask->AddTaskValue(evolutionAmount);
    } else if (evolutionType == EvolutionType::EVO_BACKFLIP) {
        if (_evolutionBackFlipActionTask) _evolutionBackFlipActionTask->AddTaskValue(evolutionAmount);
    }
}

namespace {

// Judges a counting task by its tally alone; how the level ended plays no part.
LevelTaskResult CountingRecord(const LevelTask& task) {
    LevelTaskResult record;
    record.taskType = task.taskType;
    record.passed = task.IsTaskCompleted();
    record.valueAchieved = task.currentValue;
    record.minimalValueToAchieve = task.minimalValueToAchieve;
    record.stars = task.GetStars();
    return record;
}

// Both values are 1 whatever the outcome, so passed and stars alone carry the result.
LevelTaskResult EndJudgedRecord(LevelTaskType type, bool passedEnd, int stars) {
    LevelTaskResult record;
    record.taskType = type;
    record.passed = passedEnd;
    record.valueAchieved = 1.0f;
    record.minimalValueToAchieve = 1.0f;
    record.stars = stars;
    return record;
}

}  // namespace

GameEndResult LevelTasksController::EvaluateGameEnd(GameEndedStatus status) {
    const bool passedEnd = status == GameEndedStatus::PASSED;
    GameEndResult result;
    std::vector<LevelTaskResult> records;

    // Stops later updates from advancing the elapsed time or raising a time-out after the level
    // has been judged.
    if (_timerController) _timerController->timerEnabled = false;

    if (_timeLimitTask) {
        _timeLimitTask->currentValue = GameTimerController::TIME_ELAPSED;
        LevelTaskResult record;
        record.taskType = _timeLimitTask->taskType;
        record.valueAchieved = _timeLimitTask->currentValue;
        record.minimalValueToAchieve = _timeLimitTask->minimalValueToAchieve;
        // Being under the limit is not enough: a level that ended in failure after 20 of 60
        // seconds fails this task too.
        record.passed = passedEnd && _timeLimitTask->IsTaskCompleted();
        record.stars = record.passed ? _timeLimitTask->GetStars() : 0;
        records.push_back(record);
    }
    // Records follow this fixed order of kinds, not the order of the level's list.
    for (const LevelTask* task : {_collectCoinTask, _collectEpisodeItemTask, _destroyActionTask,
                                  _evolutionFrontFlipActionTask, _evolutionBackFlipActionTask}) {
        if (task) records.push_back(CountingRecord(*task));
    }
    if (_secureDeliveryTask) {
        // Keeps the task's own tally in step with the outcome; the record does not read it.
        if (passedEnd) _secureDeliveryTask->currentValue = 1.0f;
        records.push_back(EndJudgedRecord(_secureDeliveryTask->taskType, passedEnd, passedEnd ? 3 : 0));
    }
    // The 3 stars are given even on failure, but then passed is false and the total below becomes
    // 0.
    if (_emptyTask) records.push_back(EndJudgedRecord(_emptyTask->taskType, passedEnd, 3));
    if (_policeChaseTask) {
        if (passedEnd) _policeChaseTask->currentValue = 1.0f;
        records.push_back(EndJudgedRecord(_policeChaseTask->taskType, passedEnd, passedEnd ? 3 : 0));
    }

    // Stored before the verdict, so a lost level also carries its per-task details.
    result.levelTaskResults = records;
    bool allPassed = true;
    for (const auto& record : records) allPassed = allPassed && record.passed;
    if (!allPassed) {
        result.status = GameEndResult::Status::LOSE;
        result.stars = 0;
        return result;
    }
    result.status = GameEndResult::Status::WIN;
    // A level without records counts as won with 0 stars; returning here also avoids dividing by
    // zero.
    if (records.empty()) {
        result.stars = 0;
        return result;
    }
    int sum = 0;
    for (const auto& record : records) sum += record.stars;
    // The average is rounded up: 3, 1 and 1 stars sum to 5, and 5 / 3 = 1.67 gives 2. The casts
    // matter, since integer division would already cut it to 1.
    result.stars = static_cast<int>(std::ceil(static_cast<float>(sum) / static_cast<float>(records.size())));
    return result;
}

}  // namespace Tamberlo
