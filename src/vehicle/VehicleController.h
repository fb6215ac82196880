#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "core/GameState.h"
#include "core/VehicleButtonType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "vehicle/GroundContactCounter.h"
#include "vehicle/WheelMotor.h"

namespace Tamberlo::Engine {
class CircleCollider2D;
class Collider2D;
class Contact2D;
class GameObject;
class ParticleSystem;
class Prefab;
class Rigidbody2D;
class WheelJoint2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class GameEndedChannel;
class GameStateChannel;
class VehicleAudioController;
class VehicleData;
class VehicleDamageChannel;
class VehicleSteeringChannel;
class VoidEventChannel;

/// Drives the player's vehicle: turns the pedals and the boost into wheel-motor speed, a push and,
/// in the air or on the roof, a turning torque; tracks which parts touch the ground; asks for the
/// move tutorial when the vehicle is stuck; and destroys the vehicle when it is hit hard enough.
class VehicleController : public Engine::Behaviour {
public:
    /// Name of the scene in which the vehicle is played (elsewhere it only stands in the menu).
    static constexpr const char* kGameSceneName = "GameScene";
    /// Tag of the ground colliders.
    static constexpr const char* kGroundTag = "Ground";
    /// Seconds the vehicle must be stuck before the move tutorial is asked for.
    static constexpr float kStuckSeconds = 3.0f;
    /// Largest |x velocity| at which a vehicle with both wheels in the air counts as stuck, m/s.
    static constexpr float kStuckSpeed = 0.4f;
    /// Forward speed from which releasing the pedals keeps the motor speed command, m/s.
    static constexpr float kCoastSpeed = 2.0f;
    /// Mass of the wreck, kilograms.
    static constexpr float kWreckMass = 100.0f;
    /// Angular drag of the wreck, 1/s.
    static constexpr float kWreckAngularDrag = 100.0f;
    /// Seconds the explosion effect stays.
    static constexpr float kExplosionSeconds = 2.0f;

    const VehicleData* vehicleData = nullptr;  ///< the vehicle's tuning record
    bool manualConfiguration = false;          ///< drive with the authored values below, not vehicleData's
    float maxFrontSpeed = 2000.0f;        ///< front-pedal motor target, degrees per second (used negated)
    float maxBackSpeed = 1000.0f;         ///< back-pedal motor target, degrees per second
    float boostForce = 0.0f;              ///< push along the chassis' local +X while boosting, newtons
    float boostDecrementSpeed = 1.0f;     ///< boost-tank drain, fraction of a full tank per second
    float maxMotorForce = 0.0f;           ///< maximum wheel-motor torque, newton metres
    int wheelsFriction = 0;               ///< copy of the wheels rating, 1..5 points
    float dampingRatio = 0.0f;            ///< copy of the suspension damping ratio
    float frequency = 0.0f;               ///< copy of the suspension frequency, hertz
    glm::vec2 centerOfMass{0.0f};         ///< chassis-local centre of mass on the ground, metres
    glm::vec2 currentCenterOfMass{0.0f};  ///< ground centre of mass last applied, metres
    float rotationSpeed = 15.0f;          ///< air torque per unit of pedal input, newton metres
    float upSideDownRotationMultiplier = 0.0f;  ///< factor on the air torque while on the roof
    float acceleration = 0.0f;             ///< approach rate of the motor speed to its target, per second
    float inputHorizontalValueRaw = 0.0f;  ///< pedal input: +1 front, -1 back, 0 none
    float movement = 0.0f;                 ///< current motor speed command, degrees per second
    Engine::Rigidbody2D* rb = nullptr;     ///< the chassis body, fetched at creation
    std::vector<Engine::WheelJoint2D*> wheels;  ///< the wheel joints (back and front)
    bool checkIfFly = false;                    ///< chassis and both wheels are off the ground
    float checkIfFlyThreshold = 0.2f;           ///< seconds of checkIfFly before fly is set
    float centerOfMassLerpSpeed =
        1.0f;                  ///< approach rate of the centre of mass to the origin in flight, per second
    bool fly = false;          ///< the vehicle flies
    bool chassisOnAir = true;  ///< the chassis touches no ground
    GroundContactCounter chassisGround;  ///< the chassis' touching ground contacts
    bool frontWheelOnAir = false;     ///< the front wheel touches no ground
    bool backWheelOnAir = false;      ///< the back wheel touches no ground
    bool upSideDown = false;          ///< the chassis touches the ground and both wheels do not
    bool upSideDownTutorial = false;  ///< both wheels off the ground and nearly still (stuck)
    std::vector<Engine::CircleCollider2D*>
        wheelColliders;  ///< the wheels' colliders; they get the wheel material
    std::vector<Engine::Collider2D*> vehicleColliders;  ///< every collider of the vehicle
    glm::vec3 vehicleDirection{0.0f};  ///< unit displacement over the last physics step, or zero
    glm::vec3 previousPosition{0.0f};  ///< chassis world position at the last physics step, metres
    glm::vec2 velocity{0.0f};          ///< chassis velocity read at the start of the last physics step, m/s
    GameStateChannel* _gameStateChannel = nullptr;              ///< game state changes
    VehicleSteeringChannel* _vehicleSteeringChannel = nullptr;  ///< driving-button presses and releases
    VehicleDamageChannel* _vehicleDamageChannel = nullptr;      ///< hits on the vehicle, with their force
    GameEndedChannel* _gameEndedChannel = nullptr;              ///< where the destruction is reported
    VoidEventChannel* _showMoveTutorialChannel = nullptr;       ///< raised to show the move tutorial
    VoidEventChannel* _hideMoveTutorialChannel = nullptr;       ///< raised to hide it
    const Engine::Prefab* vehicleExplosionPrefab = nullptr;     ///< explosion shown on destruction
    Engine::Ref<Engine::GameObject> _vehicleExplosion;          ///< the explosion instance
    VehicleAudioController* _vehicleAudioController = nullptr;  ///< engine sound on the same object
    Engine::ParticleSystem* _boostParticleSystem = nullptr;     ///< the boost flame
    bool isGame = false;                                        ///< the vehicle is in the game scene
    Engine::GameObject* _deliveryTutorial = nullptr;            ///< optional delivery hint on the vehicle
    float timeToFlyTimer = 0.0f;                                ///< seconds with checkIfFly set and fly clear
    bool frontPressed = false;                                  ///< the front pedal is held
    bool backPressed = false;                                   ///< the back pedal is held
    bool boostPressed = false;                                  ///< the boost is on

    /// Configures the wheels, the suspension, the centre of mass and the driving values from vehicleData.
    void InitMotionParameters();
    /// Prepares the vehicle for play; called once by the game controller when play starts.
    void InitGameParameters();
    /// Re-derives the flight and roof state from the three ground-contact flags.
    void CheckFlyOrUpSideDown();
    /// True when the component lives in the game scene, or that scene is the active one.
    static bool IsInGameScene(const Engine::Component& component);

    /// The engine pitch last asked of the engine sound: 1 idle, 1.5 pedal, 2 boost.
    float EnginePitchTarget() const { return _enginePitchTarget; }
    /// The motor last applied to the wheels by the physics step.
    WheelMotor Motor() const { return _motor; }
    /// True once the vehicle has been destroyed.
    bool IsDestroyed() const { return _vehicleDamaged; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnContactBegin(const Engine::Contact2D& contact) override;
    void OnContactEnd(const Engine::Contact2D& contact) override;

private:
    void GameStateChanged(GameState currentGameState, GameState previousGameState);
    void ButtonPressed(VehicleButtonType vehicleButtonType);
    void ButtonReleased(VehicleButtonType vehicleButtonType);
    void VehicleDamaged(float damage);
    void StartBoost();
    void StopBoost();
    void SetEnginePitch(float pitch);
    void UpdateMovement(float deltaTime);
    void UpdateMoveTutorial(float deltaTime);
    void ApplyWheelMotors();

    float _upSideDownTimer = 0.0f;
    bool _showMoveTutorialReported = false;
    bool _hideMoveTutorialReported = true;
    WheelMotor _motor;
    bool _vehicleDamaged = false;
    float _enginePitchTarget = 1.0f;
};

}  // namespace Tamberlo
