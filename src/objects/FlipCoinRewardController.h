#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Wait.h"

namespace Tamberlo::Engine {
class Prefab;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Pays the coins a flip earns: makes coins at its own position and collects each at once, so
/// they count and fly to the corner like coins picked up on the route.
class FlipCoinRewardController : public Engine::Behaviour {
public:
    const Engine::Prefab* coinPrefab = nullptr;  ///< a coin template whose root carries a COIN CollectableController
    float coinGenerationDelay = 0.1f;            ///< pause after each coin, seconds of game time

    /// Starts a reward sequence on this behaviour: after initialDelay seconds of game time, coinsNum coins.
    void GenerateReward(float initialDelay, int coinsNum);
    /// The reward sequence itself, for a caller that starts it as a routine of its own; it does
    /// nothing until started.
    [[nodiscard]] Engine::Routine GenerateRewardDelayed(float initialDelay, int coinsNum);

    /// Makes the cached wait of coinGenerationDelay.
    void OnCreate() override;

private:
    Engine::Wait::Condition coinGenerationWait_ = Engine::Wait::Seconds(0.1f);
};

}  // namespace Tamberlo
