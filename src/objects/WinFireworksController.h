#pragma once

#include <vector>

#include "core/GameEndedStatus.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Wait.h"

namespace Tamberlo::Engine {
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class GameEndedChannel;

/// Celebrates a passed level: fires its firework effects one after another, with sound, once.
class WinFireworksController : public Engine::Behaviour {
public:
    /// Real seconds between two fireworks.
    static constexpr float kFireworkIntervalSeconds = 0.3f;

    GameEndedChannel* _gameEndedChannel = nullptr;                ///< end reports of the level
    std::vector<Engine::Ref<Engine::GameObject>> fireworkObjects;  ///< inactive effects, in firing order
    bool _fireworksShown = false;                                 ///< the celebration has run

    /// Starts the celebration on the first PASSED report; any other outcome is ignored.
    void GameEnded(GameEndedStatus status);

    /// Listens to the game-ended channel.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

private:
    Engine::Routine ShowFireworks();

    Engine::Wait::Condition fireworkWait_ = Engine::Wait::Realtime(kFireworkIntervalSeconds);
};

}  // namespace Tamberlo
