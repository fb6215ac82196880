/*
 * Maps a task kind to one of the nine icon fields and writes icon and sentence into two optional
 * widgets, for derived elements to call from their InitTaskUI.
 */
#include "ui/game/hud/PopupTaskUIController.h"

#include <string>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Tamberlo {

const Engine::Sprite* PopupTaskUIController::IconOf(LevelTaskType taskType) const {
    switch (taskType) {
        case LevelTaskType::TASK_EMPTY:
            return icoFinish;
        case LevelTaskType::TASK_TIME_LIMIT:
            return icoTimeLimit;
        case LevelTaskType::TASK_COLLECT_COINS:
            return icoCollectCoins;
        case LevelTaskType::TASK_COLLECT_EPISODE_ITEM:
            return icoCollectEpisodeItem;
        case LevelTaskType::TASK_DESTROY:
            return icoDestroy;
        case LevelTaskType::TASK_EVO_BACKFLIP:
            return icoEvoBackFlip;
        case LevelTaskType::TASK_EVO_FRONTFLIP:
            return icoEvoFrontFlip;
        case LevelTaskType::TASK_SECURE_DELIVERY:
            return icoSecureDelivery;
        case LevelTaskType::TASK_POLICE_CHASE:
            return icoPoliceChase;
    }
    // The switch has no default, so a value that matches no case falls through to this throw and
    // the function never ends without returning.
    throw Engine::ArgumentOutOfRangeError("taskType");
}

void PopupTaskUIController::ShowIcon(LevelTaskType taskType) {
    // The lookup comes before the null check, so an unlisted kind throws even when no image is
    // assigned.
    const Engine::Sprite* icon = IconOf(taskType);
    if (taskImage)
        taskImage->SetSprite(icon);
}

void PopupTaskUIController::ShowText(const std::string& text) {
    if (taskText)
        taskText->SetText(text);
}

}  // namespace Tamberlo
