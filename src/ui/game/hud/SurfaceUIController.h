#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Shows the decoration of the episode being played, one of four authored objects.
class SurfaceUIController : public Engine::Behaviour {
public:
    Engine::GameObject* surfaceE01 = nullptr;  ///< decoration of E01
    Engine::GameObject* surfaceE02 = nullptr;  ///< decoration of E02
    Engine::GameObject* surfaceE03 = nullptr;  ///< decoration of E03
    Engine::GameObject* surfaceE04 = nullptr;  ///< decoration of E04

    /// Hides all four.
    void OnCreate() override;
    /// Hides all four again and shows the one of the game controller's currentEpisode; an episode
    /// outside E01..E04 throws ArgumentOutOfRangeError("currentEpisode") with all four hidden.
    void OnStart() override;

private:
    void HideAll();
};

}  // namespace Tamberlo
