#pragma once

#include <string>

#include "core/LevelTaskType.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Image;
class Label;
class Sprite;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class LevelTask;
struct LevelTaskResult;

/// Base of the task elements of the start and end popups: the icon, the translated sentence and the
/// icon set. Each popup element implements one of the two initialisations.
class PopupTaskUIController : public Engine::Behaviour {
public:
    Engine::Image* taskImage = nullptr;                     ///< the task icon
    Engine::Label* taskText = nullptr;                      ///< the sentence
    const Engine::Sprite* icoCollectCoins = nullptr;        ///< icon of TASK_COLLECT_COINS
    const Engine::Sprite* icoCollectEpisodeItem = nullptr;  ///< icon of TASK_COLLECT_EPISODE_ITEM
    const Engine::Sprite* icoDestroy = nullptr;             ///< icon of TASK_DESTROY
    const Engine::Sprite* icoEvoFrontFlip = nullptr;        ///< icon of TASK_EVO_FRONTFLIP
    const Engine::Sprite* icoEvoBackFlip = nullptr;         ///< icon of TASK_EVO_BACKFLIP
    const Engine::Sprite* icoSecureDelivery = nullptr;      ///< icon of TASK_SECURE_DELIVERY
    const Engine::Sprite* icoTimeLimit = nullptr;           ///< icon of TASK_TIME_LIMIT
    const Engine::Sprite* icoFinish = nullptr;              ///< icon of TASK_EMPTY
    const Engine::Sprite* icoPoliceChase = nullptr;         ///< icon of TASK_POLICE_CHASE

    /// Shows a task of the level (start popup elements).
    virtual void InitTaskUI(const LevelTask& levelTask) = 0;
    /// Shows the judged result of a task (end popup elements).
    virtual void InitTaskUI(const LevelTaskResult& levelTaskResult) = 0;

protected:
    /// The icon field of a kind; a kind outside LevelTaskType throws ArgumentOutOfRangeError("taskType").
    const Engine::Sprite* IconOf(LevelTaskType taskType) const;
    /// Sets the icon image to the kind's icon.
    void ShowIcon(LevelTaskType taskType);
    /// Sets the sentence.
    void ShowText(const std::string& text);
};

}  // namespace Tamberlo
