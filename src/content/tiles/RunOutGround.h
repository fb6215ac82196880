#pragma once

#include "core/GameState.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Collider2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class GameStateChannel;

/// The ground a route runs on past its finish line. It is drawn all along, but its collider stays off
/// while a level is being played and comes on once play has ended: the run until the finish meets
/// exactly the physics world it met without a run-out, and the vehicle that rolls on after the end
/// still has ground under it. Outside a level (no game controller, or no state channel) it is solid
/// from the start.
class RunOutGround : public Engine::Behaviour {
public:
    /// The collider switched on at the end of play; set before the object goes live.
    Engine::Collider2D* ground = nullptr;
    /// The channel announcing game states; null makes the ground solid at once.
    GameStateChannel* gameStateChannel = nullptr;

    /// Whether the collider is on.
    bool solid() const;

    /// Listens for the end of play.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Makes the ground solid when no level is being played, or when play has already ended.
    void OnStart() override;

private:
    void GameStateChanged(GameState current, GameState previous);
    void MakeSolid();

    bool listening_ = false;
};

}  // namespace Tamberlo
