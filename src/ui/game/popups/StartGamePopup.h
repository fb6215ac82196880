#pragma once

#include <vector>

#include "core/LevelTask.h"
#include "shell/Popup.h"

namespace Tamberlo::Engine {
class GameObject;
class Label;
class Prefab;
class RectTransform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class StartPopupTaskUIController;

/// Shown before a level while the game is frozen: the level number, a preview of the vehicle, a
/// caption about it (or a tutorial panel on the first and the fourth level of E01, with the buttons
/// held back for 3 s) and the level's tasks revealed one by one. Every wait is in real time.
class StartGamePopup : public Popup {
public:
    /// Real seconds the buttons stay hidden on a tutorial level.
    static constexpr float kTutorialHoldSeconds = 3.0f;
    /// Real seconds before the tasks are listed.
    static constexpr float kTasksDelaySeconds = 0.25f;
    /// Real seconds between two task elements appearing.
    static constexpr float kTaskRevealSeconds = 0.2f;

    /// The level's task list: the catalogue's own list (null until the task routine has run).
    std::vector<LevelTask>* _levelTasksList = nullptr;
    Engine::RectTransform* popupImageTransform = nullptr;  ///< parent of the vehicle preview
    Engine::Label* goalsText = nullptr;                    ///< heading of the task list
    Engine::Label* levelNumText = nullptr;                 ///< the level number
    const Engine::Prefab* startPopupTaskUIPrefab = nullptr;  ///< one task element
    Engine::RectTransform* tasksGridTransform = nullptr;     ///< parent of the task elements (vertical layout)
    std::vector<StartPopupTaskUIController*> _startPopupTaskUIList;  ///< the task elements, in task order
    Engine::GameObject* vehicleText = nullptr;             ///< vehicle caption for ordinary levels
    Engine::GameObject* vehicleTextForDelivery = nullptr;  ///< vehicle caption for delivery levels
    Engine::GameObject* tutorial = nullptr;                ///< tutorial panel of level 1 of E01
    Engine::GameObject* tutorialDelivery = nullptr;        ///< delivery tutorial panel of level 4 of E01
    Engine::GameObject* buttons = nullptr;                 ///< the group of the popup's buttons

    /// Shows the level number in decimal.
    void SetLevelText(int levelNum);
    /// Play: the game-scene director starts the level, then the popup closes.
    void OnPlayButtonPressed();
    /// Menu: the director restores the time scale, the popup closes and the game leaves to the menu.
    void OnMenuButtonPressed();
    /// Close: only closes the popup; the level stays frozen.
    void OnCloseButtonPressed();

    /// Hides the captions and tutorials, runs the base creation and starts both routines.
    void OnCreate() override;

private:
    Engine::Routine ShowInformation();
    Engine::Routine ShowTasks();
    Engine::GameObject* AddTaskElement(const LevelTask& task);
    void LayOutTasks();

    std::vector<LevelTask> ownTasks_;  ///< the list used when the level data has none
};

}  // namespace Tamberlo
