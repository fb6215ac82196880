#pragma once

#include <optional>

#include "devtools/LevelId.h"

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

/// Starts a level without the menu, doing what the menu does before it asks for "GameScene":
/// loads the stored vehicle choices, stars, locks and unlocked levels, sets the level choice, and
/// asks the scene controller for the switch. Used by headless runs and `--level` in a window.
class DirectLevelStart {
public:
    /// True when Request would succeed now: the menu is up and the scene controller is not fading.
    static bool CanRequest();
    /// Sets everything up and requests the switch; false while the menu is not up yet or the scene
    /// controller is fading (ask again on a later frame).
    static bool Request(const LevelId& level, std::optional<int> vehicle);
    /// Starts the level waiting before play as the player does, with the start popup's play
    /// button (the popup closes); without a popup, does what that button does.
    static void PressPlay(Engine::Runtime& runtime);
};

}  // namespace Tamberlo
