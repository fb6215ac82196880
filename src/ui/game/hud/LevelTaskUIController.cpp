/*
 * Follows one level task from its start to the verdict. InitTaskUI sets up the display and
 * subscribes to the channel that fits the task's kind; the channel handlers filter events and pass
 * amounts through AddValue to RefreshCounter, which ticks the task off at the target. Time limits
 * take another path: OnFixedUpdate calls DisplayTime at intervals. FinalizeTaskUI then marks the
 * kinds that no counter decides. The task pointer, the count and the remembered channels are
 * shared by these paths.
 */
#include "ui/game/hud/LevelTaskUIController.h"

#include <cmath>
#include <utility>

#include "core/DestroyActionChannel.h"
#include "core/EvolutionChannel.h"
#include "core/GameController.h"
#include "core/GameEndResult.h"
#include "core/GameTimerController.h"
#include "core/ItemCollectChannel.h"
#include "core/LevelTask.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "presentation/SoundManager.h"
#include "ui/game/hud/ClockReading.h"

namespace Tamberlo {

namespace {

constexpr glm::vec4 kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

void Show(Engine::GameObject* object, bool visible) {
    if (object)
        object->SetActive(visible);
}

// Whole numbers below this are exact in a float, and their shortest decimal is their digits.
constexpr float kExactWholeLimit = 16777216.0f;

// A count as Localization::ShortestDecimal writes it. The counter changes with every coin, and a
// count is nearly always a small whole number, which is written from its digits without the
// general float conversion.
std::string CountText(float value) {
    // A count of 10 passes and gives "10"; 2.5, a negative value or NaN fails one of the tests and
    // takes the general conversion.
    if (value >= 0.0f && value < kExactWholeLimit && value == std::floor(value))
        return std::to_string(static_cast<long>(value));
    return Engine::Localization::ShortestDecimal(value);
}

}  // namespace

void LevelTaskUIController::OnCreate() {
    // An animator assigned beforehand is kept; the lookup is the fallback.
    if (!taskUIAnimator)
        taskUIAnimator = GetComponent<Engine::Animator>();
    if (timerText)
        timerText->SetText("00:00");
}

void LevelTaskUIController::InitTaskUI(LevelTask& levelTask) {
    if (taskImage)
        taskImage->SetColor(kOpaqueWhite);
    Show(checkedObject, false);
    _taskCompleted = false;
    // Keeps a pointer, not a copy, so the task must outlive its use by the handlers and
    // FinalizeTaskUI.
    _levelTask = &levelTask;
    // Cleared for every kind because the switch sets it for time limits alone; a stale true would
    // skip the counter and keep the clock running.
    _timerTaskType = false;
    // A second initialisation replaces the first task; its handler must not count on.
    Unsubscribe();

    const auto setIcon = [this](const Engine::Sprite* icon) {
        if (taskImage)
            taskImage->SetSprite(icon);
    };
    const auto showGroups = [this](bool items, bool time) {
        Show(itemsMode, items);
        Show(timeMode, time);
    };
    const auto centreIcon = [this] {
        if (taskImage)
            taskImage->rectTransform().SetAnchoredPosition(kCentredIconPosition);
    };
    // Restarts the count at zero with this task's target. The time limit and the empty task do not
    // call it.
    const auto startCounter = [this, &levelTask] {
        _currentValue = 0.0f;
        _valueToAchieve = levelTask.minimalValueToAchieve;
    };
    const auto listenToItems = [this] {
        if (!_itemCollectChannel)
            return;
        _itemCollectChannel->ItemCollected.Add(this, &LevelTaskUIController::ItemCollected);
        // Remembers the channel that now holds the handler, so that Unsubscribe can find it even
        // if the public field is changed later.
        listenedItems_ = _itemCollectChannel;
    };

    switch (levelTask.taskType) {
        case LevelTaskType::TASK_EMPTY:
            // No counter is started. While count and target still have their initial 0,
            // RefreshCounter below ticks the task off at once.
            break;
        case LevelTaskType::TASK_TIME_LIMIT:
            setIcon(icoTimeLimit);
            showGroups(false, true);
            _timerTaskType = true;
            break;
        case LevelTaskType::TASK_COLLECT_COINS:
            setIcon(icoCollectCoins);
            showGroups(true, false);
            startCounter();
            listenToItems();
            break;
        case LevelTaskType::TASK_COLLECT_EPISODE_ITEM:
            setIcon(icoCollectEpisodeItem);
            // Both groups are hidden, as a single item needs no visible count. The counter still
            // runs underneath and brings up the tick.
            showGroups(false, false);
            centreIcon();
            startCounter();
            listenToItems();
            break;
        case LevelTaskType::TASK_DESTROY:
            setIcon(icoDestroy);
            showGroups(true, false);
            startCounter();
            // Without a channel the task is still shown, but its count stays at zero.
            if (_destroyActionChannel) {
                _destroyActionChannel->ItemDestroyed.Add(this, &LevelTaskUIController::ItemDestroyed);
                listenedDestroys_ = _destroyActionChannel;
            }
            break;
        // The two flip kinds share the counter and the channel; EvolutionMade tells them apart by
        // the task's kind.
        case LevelTaskType::TASK_EVO_BACKFLIP:
        case LevelTaskType::TASK_EVO_FRONTFLIP:
            setIcon(levelTask.taskType == LevelTaskType::TASK_EVO_BACKFLIP ? icoEvoBackFlip
                                                                           : icoEvoFrontFlip);
            showGroups(true, false);
            startCounter();
            if (_evolutionChannel) {
                _evolutionChannel->EvolutionMade.Add(this, &LevelTaskUIController::EvolutionMade);
                listenedFlips_ = _evolutionChannel;
            }
            break;
        case LevelTaskType::TASK_SECURE_DELIVERY:
        case LevelTaskType::TASK_POLICE_CHASE:
            setIcon(levelTask.taskType == LevelTaskType::TASK_SECURE_DELIVERY ? icoSecureDelivery
                                                                              : icoPoliceChase);
            showGroups(false, false);
            centreIcon();
            // No channel feeds this counter, so the outcome of these kinds is left to
            // FinalizeTaskUI.
            startCounter();
            break;
        default:
            throw Engine::ArgumentOutOfRangeError("taskType");
    }

    // Writes the starting text, such as "0/10", before any event arrives. A time limit has no
    // count to show.
    if (!_timerTaskType)
        RefreshCounter();
}

void LevelTaskUIController::OnDisable() {
    Unsubscribe();
}

// Works from the remembered channels and then clears them, so calling it twice, or before any task
// is set, does nothing.
void LevelTaskUIController::Unsubscribe() {
    if (listenedItems_)
        listenedItems_->ItemCollected.Remove(this, &LevelTaskUIController::ItemCollected);
    if (listenedDestroys_)
        listenedDestroys_->ItemDestroyed.Remove(this, &LevelTaskUIController::ItemDestroyed);
    if (listenedFlips_)
        listenedFlips_->EvolutionMade.Remove(this, &LevelTaskUIController::EvolutionMade);
    listenedItems_ = nullptr;
    listenedDestroys_ = nullptr;
    listenedFlips_ = nullptr;
}

// Updates the text first and then checks for completion. The text is rewritten even after the
// tick, so a count may read "12/10".
void LevelTaskUIController::RefreshCounter() {
    if (totalValueText)
        totalValueText->SetText(CountText(_currentValue) + "/" + CountText(_valueToAchieve));
    // The flag lets the tick, the fading and the sound happen once per initialisation, however
    // many events follow the one that reached the target.
    if (_currentValue < _valueToAchieve || _taskCompleted)
        return;
    _taskCompleted = true;
    Show(checkedObject, true);
    if (taskImage)
        taskImage->SetColor(transparentImage);
    if (SoundManager::Instance)
        SoundManager::Instance->PlaySound("TaskCompleted", false);
    if (!_timerTaskType && totalValueText)
        totalValueText->SetColor(transparentImage);
}

void LevelTaskUIController::AddValue(int amount) {
    _currentValue += static_cast<float>(amount);
    RefreshCounter();
}

// The channel reports more than one kind of item, so an amount counts only when the item matches
// the task: a coin adds nothing to an episode item task.
void LevelTaskUIController::ItemCollected(int amount, CollectableType collectableType) {
    if (!_levelTask)
        return;
    const LevelTaskType kind = _levelTask->taskType;
    if ((collectableType == CollectableType::COIN && kind == LevelTaskType::TASK_COLLECT_COINS) ||
        (collectableType == CollectableType::EPISODE_ITEM &&
         kind == LevelTaskType::TASK_COLLECT_EPISODE_ITEM))
        AddValue(amount);
}

void LevelTaskUIController::ItemDestroyed(int amount) {
    if (_levelTask && _levelTask->taskType == LevelTaskType::TASK_DESTROY)
        AddValue(amount);
}

void LevelTaskUIController::EvolutionMade(int amount, EvolutionType evolutionType) {
    if (!_levelTask)
        return;
    const LevelTaskType kind = _levelTask->taskType;
    // A backflip counts for a backflip task and a frontflip for a frontflip task; other pairings
    // are dropped.
    if ((evolutionType == EvolutionType::EVO_BACKFLIP && kind == LevelTaskType::TASK_EVO_BACKFLIP) ||
        (evolutionType == EvolutionType::EVO_FRONTFLIP && kind == LevelTaskType::TASK_EVO_FRONTFLIP))
        AddValue(amount);
}

void LevelTaskUIController::OnFixedUpdate() {
    // Outside play the interval does not advance either, so it resumes where it stopped.
    if (GameController::GameStateValue() != GameState::STATE_PLAY || !_timerTaskType)
        return;
    _displayTimeDelta += time().fixedDeltaTime();
    if (_displayTimeDelta <= kTimeDisplayInterval)
        return;
    // Starting again from zero drops the overshoot. With 0.25 s steps the sum passes 0.3 at 0.5,
    // so the display would refresh every 0.5 s.
    _displayTimeDelta = 0.0f;
    DisplayTime();
}

void LevelTaskUIController::DisplayTime() {
    ClockReading reading = ClockReading::NumbersOf(GameTimerController::TIME_REMAINING);
    _time = reading.time;
    _minutes = reading.minutes;
    _seconds = reading.seconds;
    // Times of 61.9 s and 61.6 s both read 1 minute and 1 second, so the second one writes
    // nothing. The label's own text is compared too, so a text set elsewhere, like the "00:00"
    // from OnCreate, is replaced even when the numbers agree.
    if (timerText && !(reading.SameFaceAs(shownTime_) && timerText->text() == shownTime_.text)) {
        reading.WriteText();
        timerText->SetText(reading.text);
        shownTime_ = std::move(reading);
    }
    // The flag is set even without an animator, and nothing here clears it, so the trigger is sent
    // at most once.
    if (_time <= kTimeAlertSeconds && !timeAlertAnim) {
        timeAlertAnim = true;
        if (taskUIAnimator)
            taskUIAnimator->SetTrigger(_timeAlert);
    }
}

void LevelTaskUIController::FinalizeTaskUI(const GameEndResult& gameEndResult) {
    if (!_levelTask)
        return;
    const bool won = gameEndResult.status == GameEndResult::Status::WIN;
    // Counted kinds fall to the default: RefreshCounter has already ticked those that reached
    // their target, and the rest get no cross here.
    switch (_levelTask->taskType) {
        case LevelTaskType::TASK_TIME_LIMIT:
            // A time limit is judged by the level's result alone, not by the time left on the
            // clock.
            Show(won ? checkedObject : uncheckedObject, true);
            if (taskImage)
                taskImage->SetColor(transparentImage);
            if (timerText)
                timerText->SetColor(transparentImage);
            break;
        case LevelTaskType::TASK_SECURE_DELIVERY:
        case LevelTaskType::TASK_POLICE_CHASE:
            // Either a won level or a task value of exactly 1 earns the tick, so a lost level can
            // still show this task as done.
            if (won || _levelTask->currentValue == 1.0f)
                Show(checkedObject, true);
            else
                Show(uncheckedObject, true);
            break;
        default:
            break;
    }
}

}  // namespace Tamberlo
