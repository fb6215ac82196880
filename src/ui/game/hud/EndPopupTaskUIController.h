#pragma once

#include "engine/core/RoutineHandle.h"
#include "ui/game/hud/PopupTaskUIController.h"

namespace Tamberlo::Engine {
class GameObject;
class Routine;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A task result of the win and lose popups: its icon, a translated sentence about the outcome and,
/// shortly after, a tick or a cross.
class EndPopupTaskUIController : public PopupTaskUIController {
public:
    /// Real seconds from the initialisation to the tick or cross.
    static constexpr float kStatusDelaySeconds = 0.2f;

    Engine::GameObject* checkedObject = nullptr;    ///< the tick
    Engine::GameObject* uncheckedObject = nullptr;  ///< the cross

    /// Not for end popup elements: throws NotImplementedError.
    void InitTaskUI(const LevelTask& levelTask) override;
    /// Icon and sentence of the result, then the tick or cross after kStatusDelaySeconds of real
    /// time; a kind outside LevelTaskType throws ArgumentOutOfRangeError("taskType").
    void InitTaskUI(const LevelTaskResult& levelTaskResult) override;

    /// Hides both marks.
    void OnCreate() override;

private:
    Engine::Routine ShowStatus(bool passed);

    Engine::RoutineHandle status_;
};

}  // namespace Tamberlo
