/*
 * Creation hides the captions and tutorial panels, then starts two independent routines. One
 * places the vehicle picture and picks a caption or tutorial; the other builds, sizes and reveals
 * the task elements. They pass nothing to each other and wait in real time, so both progress while
 * the game is frozen. The task routine gathers element controllers in _startPopupTaskUIList, whose
 * length then selects the layout. The button handlers reach the director by casting the parent
 * scene, and the popup closes even when that cast yields null.
 */
#include "ui/game/popups/StartGamePopup.h"

#include <string>

#include <glm/glm.hpp>

#include "core/GameController.h"
#include "core/GameLevelData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Wait.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "shell/GameScene.h"
#include "ui/game/hud/StartPopupTaskUIController.h"
#include "ui/game/popups/StartGamePopupPreview.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {

namespace {

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// One row of the size table, chosen by the number of task elements. goalsPosition counts only when
// moveGoals is true, so a single task leaves the heading where it is.
struct TaskLayout {
    glm::vec2 goalsPosition;
    bool moveGoals;
    glm::vec2 elementSize;
    float fontSize;
};

}  // namespace

void StartGamePopup::SetLevelText(int levelNum) {
    if (levelNumText) levelNumText->SetText(std::to_string(levelNum));
}

void StartGamePopup::OnPlayButtonPressed() {
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.get())) scene->CloseStartGamePopup();
    Close();
}

void StartGamePopup::OnMenuButtonPressed() {
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.get())) scene->ClosePausePopup();
    Close();
    if (GameController::Instance) GameController::Instance->GoToMenu();
}

void StartGamePopup::OnCloseButtonPressed() { Close(); }

void StartGamePopup::OnCreate() {
    // All four start hidden because ShowInformation turns on at most one of them, and none when
    // there is no game controller.
    SetShown(vehicleText, false);
    SetShown(vehicleTextForDelivery, false);
    SetShown(tutorial, false);
    SetShown(tutorialDelivery, false);
    Popup::OnCreate();
    StartRoutine(ShowInformation());
    StartRoutine(ShowTasks());
}

Engine::Routine StartGamePopup::ShowInformation() {
    GameController* game = GameController::Instance;
    if (!game) co_return;
    const VehicleController* vehicle = game->currentVehicleController;
    if (vehicle && popupImageTransform) {
        // A preview prefab authored for the vehicle wins; without one the picture is assembled
        // from the sprites of the vehicle in the level.
        if (vehicle->vehicleData && vehicle->vehicleData->vehiclePreviewPrefab)
            runtime().Instantiate(*vehicle->vehicleData->vehiclePreviewPrefab, &popupImageTransform->transform());
        else
            StartGamePopupPreview::Build(vehicle->gameObject(), *popupImageTransform);
    }

    const int level = game->currentLevelNum;
    // On level 4 the delivery tutorial appears, on level 1 the plain one. The early return at the
    // end of this branch means a tutorial level never shows a vehicle caption as well.
    if (game->currentEpisode == GameEpisode::E01 && (level == 1 || level == 4)) {
        SetShown(buttons, false);
        SetShown(level == 4 ? tutorialDelivery : tutorial, true);
        co_await Engine::Wait::Realtime(kTutorialHoldSeconds);
        SetShown(buttons, true);
        co_return;
    }
    if (game->IsLevelWithSecureDelivery()) {
        SetShown(vehicleTextForDelivery, true);
    } else {
        SetShown(vehicleText, true);
    }
}

// Returns null when the prefab or the grid is not set. An element without a controller is still
// returned and revealed, but it stays out of _startPopupTaskUIList and so is neither counted nor
// sized by LayOutTasks.
Engine::GameObject* StartGamePopup::AddTaskElement(const LevelTask& task) {
    if (!startPopupTaskUIPrefab || !tasksGridTransform) return nullptr;
    Engine::GameObject& element = runtime().Instantiate(*startPopupTaskUIPrefab, &tasksGridTransform->transform());
    // Stays inactive until its turn in the reveal loop of ShowTasks.
    element.SetActive(false);
    auto* controller = element.GetComponent<StartPopupTaskUIController>();
    if (controller) {
        controller->InitTaskUI(task);
        _startPopupTaskUIList.push_back(controller);
    }
    return &element;
}

Engine::Routine StartGamePopup::ShowTasks() {
    co_await Engine::Wait::Realtime(kTasksDelaySeconds);
    GameController* game = GameController::Instance;
    GameLevelData* level = game ? game->currentGameLevelData : nullptr;
    // This points at the level data's own vector, not a copy, so the push_back below changes the
    // level data itself. ownTasks_ stands in only when there is no current level.
    _levelTasksList = level ? &level->levelTasks.levelTasks : &ownTasks_;

    // The reveal loop suspends between elements, so each is held as a Ref and fetched anew on its
    // turn. A null one is skipped but still takes its wait.
    std::vector<Engine::Ref<Engine::GameObject>> elements;
    for (const LevelTask& task : *_levelTasksList) elements.emplace_back(AddTaskElement(task));
    if (_levelTasksList->empty()) {
        // The catalogue keeps this task for the rest of the run, so the level is judged and shown
        // with it, and a later start of the same level finds it instead of adding another.
        LevelTask first;
        first.taskType = LevelTaskType::TASK_EMPTY;
        first.currentValue = 0.0f;
        first.minimalValueToAchieve = 1.0f;
        first.starOneThreshold = 1.0f;
        first.starTwoThreshold = 1.0f;
        first.starThreeThreshold = 1.0f;
        first.collectItemType = EpisodeItemType::NONE;
        _levelTasksList->push_back(first);
        // The element is set up from the stored entry rather than from the local task, which ends
        // with this block.
        elements.emplace_back(AddTaskElement(_levelTasksList->back()));
    }
    // Sizes depend on the final count, so this runs after the last element is added, and before
    // the reveal so that none appears at its prefab size.
    LayOutTasks();

    for (const auto& element : elements) {
        if (Engine::GameObject* object = element.get()) object->SetActive(true);
        co_await Engine::Wait::Realtime(kTaskRevealSeconds);
    }
}

void StartGamePopup::LayOutTasks() {
    // Row n - 1 serves n tasks: three tasks take index 2, giving 700 by 100 elements with font
    // size 34. Two to four tasks fill the same height of 300 (2 x 150, 3 x 100, 4 x 75).
    static constexpr TaskLayout kLayouts[] = {
        {{0.0f, 0.0f}, false, {700.0f, 200.0f}, 50.0f},
        {{0.0f, 70.0f}, true, {700.0f, 150.0f}, 46.0f},
        {{0.0f, 70.0f}, true, {700.0f, 100.0f}, 34.0f},
        {{0.0f, 70.0f}, true, {700.0f, 75.0f}, 32.0f},
    };
    const std::size_t n = _startPopupTaskUIList.size();
    // Any other count has no row in the table, so the elements keep their prefab sizes and the
    // spacing is untouched.
    if (n < 1 || n > 4) return;
    const TaskLayout& layout = kLayouts[n - 1];
    if (tasksGridTransform)
        if (auto* group = tasksGridTransform->gameObject().GetComponent<Engine::VerticalLayoutGroup>())
            group->SetSpacing(0.0f);
    if (layout.moveGoals && goalsText) goalsText->rectTransform().SetAnchoredPosition(layout.goalsPosition);
    for (StartPopupTaskUIController* element : _startPopupTaskUIList) {
        Engine::RectTransform::Of(element->gameObject()).SetSizeDelta(layout.elementSize);
        if (element->taskText) element->taskText->SetFontSize(layout.fontSize);
        // A lone task has a row 200 high, which leaves room for an icon of 180.
        if (n == 1 && element->taskImage) {
            Engine::RectTransform& icon = element->taskImage->rectTransform();
            icon.SetSizeDelta({180.0f, 180.0f});
            icon.SetAnchoredPosition({70.0f, 0.0f});
        }
    }
}

}  // namespace Tamberlo
