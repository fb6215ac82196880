#pragma once

#include <vector>

#include "core/GameState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class GameObject;
class ParticleSystem;
class WheelJoint2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class GameEndedChannel;
class GameStateChannel;

/// The police vehicle: waits with its engine off, chases the player's vehicle once started, busts it
/// on contact, and stops its engine for good when outrun, after the bust or when the level ends.
class EnemyVehicleController : public Engine::Behaviour {
public:
    /// Sound of the siren, played at the start of the chase and at the bust.
    static constexpr const char* kSirenSound = "PoliceSiren";
    /// Seconds of physics time after the start of the chase during which the police never gives up.
    static constexpr float kGraceSeconds = 5.0f;
    /// Maximum torque of the wheel motors while chasing, newton metres.
    static constexpr float kChaseMotorTorque = 1000.0f;
    /// Chase motor speed magnitude when no game controller exists, degrees per second.
    static constexpr float kDefaultChaseSpeed = 2000.0f;
    /// Name of the player vehicle that makes every police vehicle faster still.
    static constexpr const char* kFastVehicleName = "4x4";
    /// Speed factor against that vehicle.
    static constexpr float kFastVehicleFactor = 1.35f;

    float _maxSpeed = 0.0f;  ///< chase motor speed, degrees per second; negated (forwards) once chasing
    Engine::ParticleSystem* _exhaust = nullptr;     ///< exhaust smoke, started with the chase
    std::vector<Engine::WheelJoint2D*> _wheels;     ///< the police vehicle's wheel joints
    GameEndedChannel* _gameEndedChannel = nullptr;  ///< where the bust is reported
    GameStateChannel* _gameStateChannel = nullptr;  ///< game state changes
    Engine::Ref<Engine::GameObject> _ijo;           ///< the chase lights, hidden until the chase starts
    bool _isGame = false;                           ///< the police vehicle is in the game scene
    bool _chasing = false;                          ///< the chase has started
    bool _engineStopped = false;                    ///< the engine has been stopped for good
    bool busted = false;                            ///< the player has been busted
    float _vehicleX = 0.0f;   ///< world x of the player's vehicle at the last check, metres
    float graceTime = 0.0f;   ///< physics time since the chase started, seconds

    /// Starts the chase: siren, smoke, lights and the wheel motors. Only the first call acts.
    void StartChasing();
    /// Reports the bust and stops the engine. Only the first call acts.
    void StopChasing();
    /// Switches the wheel motors off for good. Only the first call acts.
    void StopEngine();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;

private:
    void GameStateChanged(GameState currentGameState, GameState previousGameState);
    float ChaseSpeed() const;
};

}  // namespace Tamberlo
