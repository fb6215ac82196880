/*
 * Fills a start popup element from a level task. InitTaskUI sets the icon through the base class,
 * then switches on the task kind to pick a translation key, and ShowText writes the resulting
 * sentence. Kinds with a numeric goal have it formatted into the translated text, while the others
 * show the translation as it is.
 */
#include "ui/game/hud/StartPopupTaskUIController.h"

#include <string>

#include "core/LevelTask.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/NotImplementedError.h"
#include "engine/i18n/Localization.h"

namespace Tamberlo {

void StartPopupTaskUIController::InitTaskUI(const LevelTask& levelTask) {
    ShowIcon(levelTask.taskType);
    const Engine::Localization& localization = Engine::Localization::Of(runtime());
    // Read for every kind, but used only by the five that format a number: time limit, coins,
    // destroy, backflips and frontflips.
    const float target = levelTask.minimalValueToAchieve;
    switch (levelTask.taskType) {
        case LevelTaskType::TASK_EMPTY:
            ShowText(localization.Translate("first_level"));
            break;
        case LevelTaskType::TASK_TIME_LIMIT:
            ShowText(Engine::Localization::Format(localization.Translate("complete_time"), target));
            break;
        case LevelTaskType::TASK_COLLECT_COINS:
            ShowText(Engine::Localization::Format(localization.Translate("collect_coins"), target));
            break;
        case LevelTaskType::TASK_COLLECT_EPISODE_ITEM:
            // The goal here is one particular cup, so the item type picks a whole sentence and no
            // number is formatted: CUP_SILVER gives "collect_silver_trophy".
            switch (levelTask.collectItemType) {
                case EpisodeItemType::CUP_GOLD:
                    ShowText(localization.Translate("collect_gold_trophy"));
                    break;
                case EpisodeItemType::CUP_SILVER:
                    ShowText(localization.Translate("collect_silver_trophy"));
                    break;
                case EpisodeItemType::CUP_BRONZE:
                    ShowText(localization.Translate("collect_bronze_trophy"));
                    break;
                default:
                    // An item type other than the three cups does not throw: the icon stays and
                    // this untranslated text is shown.
                    ShowText("ERROR");
                    break;
            }
            break;
        case LevelTaskType::TASK_DESTROY:
            ShowText(Engine::Localization::Format(localization.Translate("destroy_items"), target));
            break;
        case LevelTaskType::TASK_EVO_BACKFLIP:
            ShowText(Engine::Localization::Format(localization.Translate("perform_backflips"), target));
            break;
        case LevelTaskType::TASK_EVO_FRONTFLIP:
            ShowText(Engine::Localization::Format(localization.Translate("perform_frontflips"), target));
            break;
        case LevelTaskType::TASK_SECURE_DELIVERY:
            ShowText(localization.Translate("deliver_piggy"));
            break;
        case LevelTaskType::TASK_POLICE_CHASE:
            ShowText(localization.Translate("run_police"));
            break;
        // ShowIcon has already thrown for a kind missing from IconOf, which lists the same nine
        // kinds, so a new kind needs a case in both switches.
        default:
            throw Engine::ArgumentOutOfRangeError("taskType");
    }
}

// The base declares both overloads pure virtual, so this one must be defined for the class to be
// instantiable.
void StartPopupTaskUIController::InitTaskUI(const LevelTaskResult&) {
    throw Engine::NotImplementedError("StartPopupTaskUIController::InitTaskUI(LevelTaskResult)");
}

}  // namespace Tamberlo
