/*
 * Turns one finished task's result into an icon, a sentence and a delayed mark. InitTaskUI does
 * the first two at once, then starts ShowStatus, which waits and switches the marks. The handle in
 * status_ ties a pending mark to the latest result. OnCreate hides both marks, so neither shows
 * during the wait.
 */
#include "ui/game/hud/EndPopupTaskUIController.h"

#include <string>

#include "core/LevelTaskResult.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/NotImplementedError.h"
#include "engine/core/Routine.h"
#include "engine/core/Wait.h"
#include "engine/i18n/Localization.h"

namespace Tamberlo {

namespace {

// Accepts null, so an element without one of the marks still works.
void Show(Engine::GameObject* object, bool visible) {
    if (object)
        object->SetActive(visible);
}

}  // namespace

void EndPopupTaskUIController::OnCreate() {
    Show(checkedObject, false);
    Show(uncheckedObject, false);
}

void EndPopupTaskUIController::InitTaskUI(const LevelTask&) {
    throw Engine::NotImplementedError("EndPopupTaskUIController::InitTaskUI(LevelTask)");
}

void EndPopupTaskUIController::InitTaskUI(const LevelTaskResult& levelTaskResult) {
    ShowIcon(levelTaskResult.taskType);
    const Engine::Localization& localization = Engine::Localization::Of(runtime());
    const bool passed = levelTaskResult.passed;
    const float achieved = levelTaskResult.valueAchieved;
    const float target = levelTaskResult.minimalValueToAchieve;
    // Four kinds put the achieved and target values into a translated pattern, in that order. Four
    // others pick one of two sentences by passed, and TASK_EMPTY has a single sentence whatever
    // the outcome.
    switch (levelTaskResult.taskType) {
        case LevelTaskType::TASK_EMPTY:
            ShowText(localization.Translate("first_level_done"));
            break;
        case LevelTaskType::TASK_TIME_LIMIT:
            ShowText(localization.Translate(passed ? "on_time" : "too_late"));
            break;
        case LevelTaskType::TASK_COLLECT_COINS:
            ShowText(Engine::Localization::Format(localization.Translate("collected"), achieved, target));
            break;
        case LevelTaskType::TASK_COLLECT_EPISODE_ITEM:
            ShowText(localization.Translate(passed ? "trophy_collected" : "trophy_failed"));
            break;
        case LevelTaskType::TASK_DESTROY:
            ShowText(Engine::Localization::Format(localization.Translate("destroyed"), achieved, target));
            break;
        case LevelTaskType::TASK_EVO_BACKFLIP:
            ShowText(Engine::Localization::Format(localization.Translate("backflips_completed"), achieved,
                                                  target));
            break;
        case LevelTaskType::TASK_EVO_FRONTFLIP:
            ShowText(Engine::Localization::Format(localization.Translate("frontflips_completed"), achieved,
                                                  target));
            break;
        case LevelTaskType::TASK_SECURE_DELIVERY:
            ShowText(localization.Translate(passed ? "piggy_delivered" : "piggy_failed"));
            break;
        case LevelTaskType::TASK_POLICE_CHASE:
            ShowText(localization.Translate(passed ? "escape" : "busted"));
            break;
        default:
            // Throwing here leaves before ShowStatus is started, so an unknown kind gets no new
            // mark.
            throw Engine::ArgumentOutOfRangeError("taskType");
    }
    // Initialising again must not let the earlier result's mark appear late.
    StopRoutine(status_);
    // The handle is kept so that the next initialisation can stop this wait.
    status_ = StartRoutine(ShowStatus(passed));
}

Engine::Routine EndPopupTaskUIController::ShowStatus(bool passed) {
    // Counted in real time, so the mark does not depend on game time advancing.
    co_await Engine::Wait::Realtime(kStatusDelaySeconds);
    // Both marks are set from the same flag, so one is shown and the other hidden, whatever they
    // were before.
    Show(checkedObject, passed);
    Show(uncheckedObject, !passed);
}

}  // namespace Tamberlo
