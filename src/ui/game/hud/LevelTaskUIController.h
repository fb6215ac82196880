#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "core/CollectableType.h"
#include "core/EvolutionType.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "ui/game/hud/ClockReading.h"

namespace Tamberlo::Engine {
class GameObject;
class Image;
class Label;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class DestroyActionChannel;
class EvolutionChannel;
class GameEndResult;
class ItemCollectChannel;
class LevelTask;

/// One task of the level in the in-game task grid: its icon and either the count against the target
/// ("3/10") or, for a time limit, the remaining time. It counts its own task's events from the
/// channels, ticks itself off once when the target is reached, warns when ten seconds are left, and
/// shows the verdict of the kinds that are only judged at the end.
///
/// Its channel handler is added by InitTaskUI, not when the element is enabled, and removed when it
/// is disabled: an element counts from the moment it is given its task.
class LevelTaskUIController : public Engine::Behaviour {
public:
    /// Anchored position of the icon for the kinds without a counter, canvas units.
    static constexpr glm::vec2 kCentredIconPosition{0.0f, -76.0f};
    /// Game seconds between two displays of the remaining time.
    static constexpr float kTimeDisplayInterval = 0.3f;
    /// Remaining seconds at or below which the warning fires.
    static constexpr float kTimeAlertSeconds = 10.0f;
    /// Id of the animator trigger "TimeAlert".
    static inline const std::int32_t _timeAlert = Engine::Animator::StringToHash("TimeAlert");
    /// The faded look of a finished task (r, g, b, a).
    static constexpr glm::vec4 transparentImage{1.0f, 1.0f, 1.0f, 0.390625f};

    Engine::Animator* taskUIAnimator =
        nullptr;                         ///< receives "TimeAlert"; the element's own when unset at creation
    Engine::Image* taskImage = nullptr;  ///< the task icon
    Engine::GameObject* itemsMode = nullptr;                ///< the counter group (shows totalValueText)
    Engine::GameObject* timeMode = nullptr;                 ///< the time group (shows timerText)
    const Engine::Sprite* icoCollectCoins = nullptr;        ///< icon of TASK_COLLECT_COINS
    const Engine::Sprite* icoCollectEpisodeItem = nullptr;  ///< icon of TASK_COLLECT_EPISODE_ITEM
    const Engine::Sprite* icoDestroy = nullptr;             ///< icon of TASK_DESTROY
    const Engine::Sprite* icoEvoFrontFlip = nullptr;        ///< icon of TASK_EVO_FRONTFLIP
    const Engine::Sprite* icoEvoBackFlip = nullptr;         ///< icon of TASK_EVO_BACKFLIP
    const Engine::Sprite* icoSecureDelivery = nullptr;      ///< icon of TASK_SECURE_DELIVERY
    const Engine::Sprite* icoTimeLimit = nullptr;           ///< icon of TASK_TIME_LIMIT
    const Engine::Sprite* icoPoliceChase = nullptr;         ///< icon of TASK_POLICE_CHASE
    Engine::GameObject* checkedObject = nullptr;            ///< the tick
    Engine::GameObject* uncheckedObject = nullptr;          ///< the cross
    LevelTask* _levelTask = nullptr;          ///< the catalogue's task, shared with the task controller
    Engine::Label* totalValueText = nullptr;  ///< the count and the target, joined by "/"
    float _currentValue = 0.0f;               ///< count shown
    float _valueToAchieve = 0.0f;             ///< target shown
    Engine::Label* timerText = nullptr;       ///< remaining time
    bool _timerTaskType = false;              ///< the element shows a time limit
    ItemCollectChannel* _itemCollectChannel = nullptr;      ///< coins and cups picked up
    DestroyActionChannel* _destroyActionChannel = nullptr;  ///< breakable objects broken
    EvolutionChannel* _evolutionChannel = nullptr;          ///< flips
    bool _taskCompleted = false;                            ///< the target has been reached and ticked
    float _displayTimeDelta = 0.0f;                         ///< game seconds since the last time display
    bool timeAlertAnim = false;                             ///< the ten-second warning has fired

    /// Shows a task: icon, groups and counter by its kind, and adds the handler of its channel.
    /// A kind outside LevelTaskType throws ArgumentOutOfRangeError("taskType").
    void InitTaskUI(LevelTask& levelTask);
    /// The level is over: time limits, deliveries and chases show their tick or cross.
    void FinalizeTaskUI(const GameEndResult& gameEndResult);

    /// Handler of the item-collected channel: coins for a coin task, cups for a cup task.
    void ItemCollected(int amount, CollectableType collectableType);
    /// Handler of the object-destroyed channel, for a destroy task.
    void ItemDestroyed(int amount);
    /// Handler of the flips channel, for the flip task of the same kind.
    void EvolutionMade(int amount, EvolutionType evolutionType);

    /// Finds the element's own animator when none is set, and shows "00:00".
    void OnCreate() override;
    /// Removes the handler InitTaskUI added.
    void OnDisable() override;
    /// Counts the time display interval and shows the remaining time, in STATE_PLAY only.
    void OnFixedUpdate() override;

private:
    void RefreshCounter();
    void AddValue(int amount);
    void DisplayTime();
    void Unsubscribe();

    float _time = 0.0f;
    float _seconds = 0.0f;
    float _minutes = 0.0f;
    ItemCollectChannel* listenedItems_ = nullptr;  ///< the channel InitTaskUI subscribed to, if any
    DestroyActionChannel* listenedDestroys_ = nullptr;
    EvolutionChannel* listenedFlips_ = nullptr;
    ClockReading shownTime_;  ///< what was last written to timerText; formatted again only on change
};

}  // namespace Tamberlo
