#pragma once

#include "ui/game/hud/PopupTaskUIController.h"

namespace Tamberlo {

/// A task of the start popup: its icon and a translated sentence stating the goal.
class StartPopupTaskUIController : public PopupTaskUIController {
public:
    /// Icon and sentence of the task; a kind outside LevelTaskType throws
    /// ArgumentOutOfRangeError("taskType").
    void InitTaskUI(const LevelTask& levelTask) override;
    /// Not for start popup elements: throws NotImplementedError.
    void InitTaskUI(const LevelTaskResult& levelTaskResult) override;
};

}  // namespace Tamberlo
