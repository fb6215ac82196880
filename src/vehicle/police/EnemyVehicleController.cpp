/*
 * Runs a chase through one-way flags: StartChasing powers the wheel motors, and StopEngine cuts
 * them after a bust, at the end of the level or once the police is further along x than the
 * player. StartChasing and StopChasing are called from outside, while the position check runs in
 * OnFixedUpdate and the level's end arrives through the state channel. OnEnable and OnDisable keep
 * that subscription paired.
 */
#include "vehicle/police/EnemyVehicleController.h"

#include "core/GameController.h"
#include "core/GameEndedChannel.h"
#include "core/GameStateChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "objects/ObjectSounds.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {

namespace {

void PlaySiren() {
    if (ObjectSounds* sounds = ObjectSounds::Current())
        sounds->PlaySound(EnemyVehicleController::kSirenSound, false);
}

}  // namespace

void EnemyVehicleController::OnCreate() {
    _isGame = VehicleController::IsInGameScene(*this);
    if (_exhaust)
        _exhaust->Stop();
    if (Engine::GameObject* lights = _ijo.get())
        lights->SetActive(false);
}

void EnemyVehicleController::OnEnable() {
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Add(this, &EnemyVehicleController::GameStateChanged);
}

void EnemyVehicleController::OnDisable() {
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Remove(this, &EnemyVehicleController::GameStateChanged);
}

// With a maxFrontSpeed of 2800, E03 gives 2800 + 400 = 3200 and E04 gives 2800 + 700 = 3500; the
// fast vehicle raises the latter to 4725. The result is negated because driving forwards takes a
// negative motor speed.
float EnemyVehicleController::ChaseSpeed() const {
    const GameController* game = GameController::Instance;
    if (!game)
        return -kDefaultChaseSpeed;
    float speed = _maxSpeed;
    // Without a player vehicle there is nothing to measure the chase against; the authored speed stays.
    if (const VehicleController* player = game->currentVehicleController) {
        const float front = player->maxFrontSpeed;
        if (game->currentEpisode == GameEpisode::E04)
            speed = front + front * 0.25f;
        else if (game->currentEpisode == GameEpisode::E03)
            speed = front + front / 7.0f;
        if (player->vehicleData && player->vehicleData->vehicleName == kFastVehicleName)
            speed *= kFastVehicleFactor;
    }
    return -speed;
}

void EnemyVehicleController::StartChasing() {
    if (_chasing)
        return;
    _chasing = true;
    PlaySiren();
    if (_exhaust)
        _exhaust->Play();
    if (Engine::GameObject* lights = _ijo.get())
        lights->SetActive(true);
    // The negated result overwrites the authored speed it may be based on, so a second pass could
    // flip the sign; the _chasing guard prevents that.
    _maxSpeed = ChaseSpeed();
    for (Engine::WheelJoint2D* wheel : _wheels) {
        if (!wheel)
            continue;
        wheel->SetUseMotor(true);
        wheel->SetMotorSpeed(_maxSpeed);
        wheel->SetMaxMotorTorque(kChaseMotorTorque);
    }
}

void EnemyVehicleController::StopEngine() {
    if (_engineStopped)
        return;
    _engineStopped = true;
    for (Engine::WheelJoint2D* wheel : _wheels) {
        if (!wheel)
            continue;
        wheel->SetUseMotor(false);
        wheel->SetMotorSpeed(0.0f);
        wheel->SetMaxMotorTorque(0.0f);
    }
}

void EnemyVehicleController::StopChasing() {
    if (busted)
        return;
    // Set before the event is raised, so a listener that calls back in cannot report the bust
    // twice.
    busted = true;
    StopEngine();
    if (_gameEndedChannel)
        _gameEndedChannel->RaiseEvent(GameEndedStatus::FAILED_VEHICLE_BUSTED);
    PlaySiren();
}

void EnemyVehicleController::OnFixedUpdate() {
    if (!_isGame || !_chasing)
        return;
    graceTime += time().deltaTime();
    if (graceTime < kGraceSeconds)
        return;
    const GameController* game = GameController::Instance;
    const VehicleController* player = game ? game->currentVehicleController : nullptr;
    if (!player)
        return;
    _vehicleX = player->transform().position().x;
    // Holds again on later steps while the police stays ahead; StopEngine ignores the repeats.
    if (transform().position().x > _vehicleX)
        StopEngine();
}

void EnemyVehicleController::GameStateChanged(GameState currentGameState, GameState /*previousGameState*/) {
    if (currentGameState == GameState::STATE_ENDED)
        StopEngine();
}

}  // namespace Tamberlo
