#pragma once

#include <string>

#include "core/GameState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class GameEndedChannel;
class GameStateChannel;

/// The load carried in a delivery level: lost (damaged look, level failed) when its contact reporter
/// touches the ground during play, and making its sound at random intervals while the level runs.
class TransportableController : public Engine::Behaviour {
public:
    /// Sound of the load, played without loop.
    static constexpr const char* kOinkSound = "Pig";
    /// Tag whose touch loses the load.
    static constexpr const char* kGroundTag = "Ground";
    /// Middle of the interval between two sounds, seconds.
    static constexpr float kOinkSeconds = 5.0f;
    /// Largest distance of an interval from the middle, seconds.
    static constexpr float kOinkSpread = 2.0f;

    GameEndedChannel* _gameEndedChannel = nullptr;     ///< where the loss is reported
    GameStateChannel* _gameStateChannel = nullptr;     ///< game state changes
    Engine::Ref<Engine::GameObject> deliveryItem;         ///< the intact look
    Engine::Ref<Engine::GameObject> deliveryItemDamaged;  ///< the damaged look
    bool _reported = false;                ///< the loss has been reported
    bool _playOink = false;                ///< the sound is due at intervals
    float playOinkDelta = 0.0f;            ///< seconds of game time since the last sound
    float playOinkDeltaThreshold = 5.0f;   ///< seconds of game time until the next sound

    /// Handler of the contact reporter: the tag of the object touched.
    void CollidedEvent(const std::string& colliderTag);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void GameStateChanged(GameState currentGameState, GameState previousGameState);
    float NextOinkThreshold();
};

}  // namespace Tamberlo
