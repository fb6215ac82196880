/*
 * Turns steering events, ground contacts and hits into the motion of the player's vehicle. Button
 * events only set the pedal input and the boost flag; the frame update eases the motor speed
 * command towards the target for that input, and the physics step hands the command to the wheel
 * joints and adds the boost push and the turning torque. Contact changes lead to
 * CheckFlyOrUpSideDown, whose flags decide whether pedal input also turns the body. A hard enough
 * hit lets the wheels go once and reports the end of the game.
 */
#include "vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/GameController.h"
#include "core/GameEndedChannel.h"
#include "core/GameStateChannel.h"
#include "core/VehicleDamageChannel.h"
#include "core/VehicleSteeringChannel.h"
#include "core/VoidEventChannel.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/ForceMode2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "level/GameSpawner.h"
#include "presentation/SoundManager.h"
#include "vehicle/VehicleData.h"
#include "vehicle/WheelSuspension.h"
#include "vehicle/effects/VehicleAudioController.h"

namespace Tamberlo {

namespace {

constexpr float kPedalPitch = 1.5f;
constexpr float kIdlePitch = 1.0f;
constexpr float kBoostPitch = 2.0f;
constexpr float kEngineStartDelay = 0.5f;
// The end-of-level decay of the motor command runs over ten seconds, the coasting decay over a hundred.
constexpr float kEndedDecaySeconds = 10.0f;
constexpr float kCoastDecaySeconds = 100.0f;
// A step shorter than this counts as standing still, which keeps the direction from being divided
// by a length of zero.
constexpr float kMinDisplacement = 0.00001f;
constexpr std::string_view kExplosionSound = "VehicleExplosion";

// Caps a step at the whole gap, so a long frame lands on the target instead of passing it: 0.5 s
// at a rate of 4 per second gives 2, cut to 1.
float Fraction(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Covers a share of the remaining gap, so the approach slows as it nears the target. From 0
// towards -2000 with a fraction of 0.1 the first call gives -200 and the next -380.
float MoveTowards(float value, float target, float fraction) {
    return value + (target - value) * fraction;
}

}  // namespace

bool VehicleController::IsInGameScene(const Engine::Component& component) {
    // The spawner builds the vehicle on the game scene's first frame, before the scene switch has made
    // that scene the active one, so the vehicle's own scene decides as well.
    if (component.gameObject().scene().name() == kGameSceneName)
        return true;
    return component.runtime().scenes().GetActiveScene().name() == kGameSceneName;
}

// Copies the tuning record over the authored public values and pushes the joint, body and collider
// settings to physics. Without a record it logs an error and leaves the values as they are. The
// body must have been fetched before the call, otherwise its centre of mass is skipped without a
// message.
void VehicleController::InitMotionParameters() {
    if (!vehicleData) {
        Engine::Log::Error("VehicleController on '" + gameObject().name() + "' has no vehicle data");
        return;
    }
    maxMotorForce = vehicleData->maxMotorForce;
    const WheelMotor motor{0.0f, maxMotorForce};
    dampingRatio = vehicleData->dampingRatio;
    frequency = vehicleData->frequency;
    const WheelSuspension suspension{vehicleData->dampingRatio, vehicleData->frequency, 90.0f};
    for (Engine::WheelJoint2D* joint : wheels) {
        if (!joint)
            continue;
        joint->SetMotorSpeed(motor.motorSpeed);
        joint->SetMaxMotorTorque(motor.maxMotorTorque);
        joint->SetDampingRatio(suspension.dampingRatio);
        joint->SetFrequency(suspension.frequency);
        joint->SetAngle(suspension.angle);
    }
    centerOfMass = vehicleData->centerOfMass;
    currentCenterOfMass = vehicleData->centerOfMass;
    if (rb) {
        rb->SetCenterOfMass(centerOfMass);
        // A sleeping body is not simulated, so it is woken to settle around its new centre.
        rb->WakeUp();
    }
    maxFrontSpeed = vehicleData->maxFrontSpeed;
    maxBackSpeed = vehicleData->maxBackSpeed;
    boostForce = vehicleData->boostForce;
    boostDecrementSpeed = vehicleData->boostTankDecrementSpeed;
    rotationSpeed = vehicleData->rotationSpeed;
    upSideDownRotationMultiplier = vehicleData->upSideDownRotationMultiplier;
    checkIfFlyThreshold = vehicleData->checkIfFlyThreshold;
    centerOfMassLerpSpeed = vehicleData->centerOfMassLerpSpeed;
    acceleration = vehicleData->acceleration;
    wheelsFriction = vehicleData->wheelsFrictionPoints;
    for (Engine::CircleCollider2D* collider : wheelColliders)
        if (collider)
            collider->SetSharedMaterial(const_cast<Engine::PhysicsMaterial2D*>(vehicleData->wheelsMaterial));
}

void VehicleController::InitGameParameters() {
    if (_vehicleAudioController)
        _vehicleAudioController->PlayEngineSound(kEngineStartDelay);
    chassisOnAir = true;
    GameController* game = GameController::Instance;
    if (game && game->IsLevelWithSecureDelivery() && GameSpawner::Instance && vehicleData)
        GameSpawner::Instance->SpawnDeliveryItem(vehicleData->trackPosition, &transform());
}

// The component lookups come first because InitMotionParameters and StopBoost pass over a null
// body or audio controller in silence. With manualConfiguration set, the authored values stay and
// only the centre of mass is sent to the body.
void VehicleController::OnCreate() {
    isGame = IsInGameScene(*this);
    rb = GetComponent<Engine::Rigidbody2D>();
    _vehicleAudioController = GetComponent<VehicleAudioController>();
    if (manualConfiguration) {
        currentCenterOfMass = centerOfMass;
        if (rb) {
            rb->SetCenterOfMass(centerOfMass);
            rb->WakeUp();
        }
    } else {
        InitMotionParameters();
    }
    // Brings the flag, the flame and the engine pitch to the same resting state before any button
    // event arrives.
    StopBoost();
    if (!isGame && _boostParticleSystem)
        _boostParticleSystem->gameObject().SetActive(false);
    if (vehicleData && vehicleData->isTransportable && isGame && _deliveryTutorial)
        _deliveryTutorial->SetActive(false);
}

void VehicleController::OnEnable() {
    // The effects on the vehicle's children read frontPressed and backPressed when they hear a steering
    // release, so this controller must hear it first: a parent's behaviours are enabled before its
    // children's, which puts this subscription ahead of theirs.
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Add(this, &VehicleController::GameStateChanged);
    if (_vehicleSteeringChannel) {
        _vehicleSteeringChannel->ButtonPressed.Add(this, &VehicleController::ButtonPressed);
        _vehicleSteeringChannel->ButtonReleased.Add(this, &VehicleController::ButtonReleased);
    }
    if (_vehicleDamageChannel)
        _vehicleDamageChannel->VehicleDamaged.Add(this, &VehicleController::VehicleDamaged);
}

void VehicleController::OnDisable() {
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Remove(this, &VehicleController::GameStateChanged);
    if (_vehicleSteeringChannel) {
        _vehicleSteeringChannel->ButtonPressed.Remove(this, &VehicleController::ButtonPressed);
        _vehicleSteeringChannel->ButtonReleased.Remove(this, &VehicleController::ButtonReleased);
    }
    if (_vehicleDamageChannel)
        _vehicleDamageChannel->VehicleDamaged.Remove(this, &VehicleController::VehicleDamaged);
}

void VehicleController::OnUpdate() {
    const float deltaTime = time().deltaTime();
    UpdateMovement(deltaTime);
    UpdateMoveTutorial(deltaTime);
    const glm::vec3 position = transform().position();
    GameController::CURRENT_VEHICLE_POSITION = {position.x, position.y};
}

void VehicleController::UpdateMovement(float deltaTime) {
    const GameState state = GameController::GameStateValue();
    // Each frame removes deltaTime / 10 of what is left, so the fall is exponential: a 0.02 s
    // frame takes off 0.2 percent, and about 37 percent of the command remains after ten seconds.
    if (state == GameState::STATE_ENDED) {
        movement = MoveTowards(movement, 0.0f, Fraction(deltaTime / kEndedDecaySeconds));
        return;
    }
    if (state != GameState::STATE_PLAY)
        return;

    // Exact comparison works because the button handlers assign just the literals 1, -1 and 0. The
    // front target is negative: with acceleration 2, a 0.02 s frame and a limit of 2000, the
    // command goes from 0 to -80.
    if (inputHorizontalValueRaw == 1.0f)
        movement = MoveTowards(movement, -maxFrontSpeed, Fraction(deltaTime * acceleration));
    else if (inputHorizontalValueRaw == -1.0f)
        movement = MoveTowards(movement, maxBackSpeed, Fraction(deltaTime * acceleration));
    else if (inputHorizontalValueRaw == 0.0f)
        movement = MoveTowards(movement, 0.0f, Fraction(deltaTime / kCoastDecaySeconds));

    // Short hops must not count as flight, so the time off the ground has to reach the threshold
    // first; at 0.2 s and 0.02 s frames that is about ten frames. Ground contact clears
    // checkIfFly, and the next frame in play then restarts the timer from zero.
    if (!fly && checkIfFly) {
        timeToFlyTimer += deltaTime;
        if (timeToFlyTimer >= checkIfFlyThreshold)
            fly = true;
    } else {
        timeToFlyTimer = 0.0f;
    }
    // In flight the centre of mass slides towards the body's origin. Each step starts from the
    // body's own current centre, and CheckFlyOrUpSideDown puts the ground centre back on landing.
    if (fly && rb) {
        const float fraction = Fraction(centerOfMassLerpSpeed * deltaTime);
        const glm::vec2 current = rb->centerOfMass();
        rb->SetCenterOfMass(current + (glm::vec2(0.0f) - current) * fraction);
    }
}

// Two latches turn a condition seen in each frame into single events. The hide latch starts set,
// so nothing is hidden before something was shown: being stuck for 2 s and then freed raises no
// event, while 4 s raises one show and, once free, one hide.
void VehicleController::UpdateMoveTutorial(float deltaTime) {
    if (upSideDownTutorial) {
        _upSideDownTimer += deltaTime;
        if (_upSideDownTimer > kStuckSeconds && !_showMoveTutorialReported) {
            _showMoveTutorialReported = true;
            _hideMoveTutorialReported = false;
            if (_showMoveTutorialChannel)
                _showMoveTutorialChannel->RaiseEvent();
        }
        return;
    }
    _upSideDownTimer = 0.0f;
    _showMoveTutorialReported = false;
    if (!_hideMoveTutorialReported) {
        _hideMoveTutorialReported = true;
        if (_hideMoveTutorialChannel)
            _hideMoveTutorialChannel->RaiseEvent();
    }
}

void VehicleController::OnFixedUpdate() {
    if (rb)
        velocity = rb->velocity();
    // Only the horizontal speed is tested, so a straight fall also qualifies; the three-second
    // wait in UpdateMoveTutorial filters out short ones. Outside play the flag keeps its last
    // value.
    if (GameController::GameStateValue() == GameState::STATE_PLAY)
        upSideDownTutorial = frontWheelOnAir && backWheelOnAir && std::fabs(velocity.x) <= kStuckSpeed;

    const glm::vec3 position = transform().position();
    const glm::vec3 displacement = position - previousPosition;
    const float length = glm::length(displacement);
    vehicleDirection = length > kMinDisplacement ? displacement / length : glm::vec3(0.0f);
    previousPosition = position;

    // The push needs neither a pedal nor ground contact, and it follows the chassis as it tilts.
    if (boostPressed && rb)
        rb->AddRelativeForce({boostForce, 0.0f}, Engine::ForceMode2D::Force);

    ApplyWheelMotors();

    if (!rb)
        return;
    // The pedals turn the body only in flight or on the roof. Between leaving the ground and
    // reaching the flight threshold neither flag is set, so no torque acts. With a rotation speed
    // of 15 and a roof factor of 2, the back pedal gives -15 in the air and -30 on the roof.
    if (fly)
        rb->AddTorque(rotationSpeed * inputHorizontalValueRaw);
    else if (upSideDown)
        rb->AddTorque(upSideDownRotationMultiplier * rotationSpeed * inputHorizontalValueRaw);
}

// The first joint supplies the torque limit for all the wheels, so if it is absent no wheel is
// driven.
void VehicleController::ApplyWheelMotors() {
    if (wheels.empty() || !wheels.front())
        return;
    const float torque = wheels.front()->maxMotorTorque();
    // Without a pedal the motors are switched off rather than held at speed zero, which would
    // brake the wheels; they roll freely instead.
    if (inputHorizontalValueRaw == 0.0f) {
        _motor = WheelMotor{0.0f, torque};
        for (Engine::WheelJoint2D* joint : wheels) {
            if (!joint)
                continue;
            joint->SetMotorSpeed(_motor.motorSpeed);
            joint->SetMaxMotorTorque(_motor.maxMotorTorque);
            joint->SetUseMotor(false);
        }
        // The speed is signed: at 5 m/s forward the command survives, so a new press resumes from
        // it, while at 1.5 or -5 m/s it restarts from zero.
        if (velocity.x < kCoastSpeed)
            movement = 0.0f;
        return;
    }
    // Coasting switched the motors off, so they must be switched on again before a speed has any
    // effect.
    for (Engine::WheelJoint2D* joint : wheels)
        if (joint)
            joint->SetUseMotor(true);
    _motor = WheelMotor{movement, torque};
    for (Engine::WheelJoint2D* joint : wheels) {
        if (!joint)
            continue;
        joint->SetMotorSpeed(_motor.motorSpeed);
        joint->SetMaxMotorTorque(_motor.maxMotorTorque);
    }
}

void VehicleController::OnContactBegin(const Engine::Contact2D& contact) {
    if (!contact.collider || !contact.gameObject().CompareTag(kGroundTag))
        return;
    chassisGround.Begin();
    chassisOnAir = false;
    CheckFlyOrUpSideDown();
}

// The order of the tests matters: End lowers the count, so it may run only for ground contacts.
// Crossing from one tile to the next counts 1, 2, 1, and the chassis stays grounded throughout.
void VehicleController::OnContactEnd(const Engine::Contact2D& contact) {
    if (!contact.collider || !contact.gameObject().CompareTag(kGroundTag) || !chassisGround.End())
        return;
    chassisOnAir = true;
    CheckFlyOrUpSideDown();
}

// Callers must update the contact flags first. With all three parts in the air it only arms the
// flight timer, and UpdateMovement sets fly later. Any contact cancels flight at once and restores
// the ground centre of mass; if that contact is the chassis alone, the vehicle is on its roof.
void VehicleController::CheckFlyOrUpSideDown() {
    if (chassisOnAir && frontWheelOnAir && backWheelOnAir) {
        checkIfFly = true;
        upSideDown = false;
        return;
    }
    checkIfFly = false;
    currentCenterOfMass = centerOfMass;
    if (rb)
        rb->SetCenterOfMass(centerOfMass);
    fly = false;
    upSideDown = !chassisOnAir && frontWheelOnAir && backWheelOnAir;
}

// Clearing the input makes the next physics step switch the motors off, and the linear drag then
// slows the body.
void VehicleController::GameStateChanged(GameState currentGameState, GameState) {
    if (currentGameState != GameState::STATE_ENDED)
        return;
    inputHorizontalValueRaw = 0.0f;
    if (rb)
        rb->SetLinearDrag(1.0f);
}

// With both pedals held, the one pressed last decides the direction: front, then back, gives -1.
void VehicleController::ButtonPressed(VehicleButtonType vehicleButtonType) {
    switch (vehicleButtonType) {
        case VehicleButtonType::FRONT:
            frontPressed = true;
            inputHorizontalValueRaw = 1.0f;
            SetEnginePitch(kPedalPitch);
            return;
        case VehicleButtonType::BACK:
            backPressed = true;
            inputHorizontalValueRaw = -1.0f;
            SetEnginePitch(kPedalPitch);
            return;
        case VehicleButtonType::BOOST:
            StartBoost();
            return;
    }
    throw Engine::ArgumentOutOfRangeError("vehicleButtonType");
}

// Releasing one pedal hands control to the other if it is still held, and the pitch is left alone;
// the input falls to zero and the engine to idle only when neither is down.
void VehicleController::ButtonReleased(VehicleButtonType vehicleButtonType) {
    switch (vehicleButtonType) {
        case VehicleButtonType::FRONT:
            frontPressed = false;
            if (backPressed) {
                inputHorizontalValueRaw = -1.0f;
            } else {
                inputHorizontalValueRaw = 0.0f;
                SetEnginePitch(kIdlePitch);
            }
            return;
        case VehicleButtonType::BACK:
            backPressed = false;
            if (frontPressed) {
                inputHorizontalValueRaw = 1.0f;
            } else {
                inputHorizontalValueRaw = 0.0f;
                SetEnginePitch(kIdlePitch);
            }
            return;
        case VehicleButtonType::BOOST:
            StopBoost();
            return;
    }
    throw Engine::ArgumentOutOfRangeError("vehicleButtonType");
}

void VehicleController::StartBoost() {
    boostPressed = true;
    if (_boostParticleSystem)
        _boostParticleSystem->Play();
    SetEnginePitch(kBoostPitch);
}

void VehicleController::StopBoost() {
    boostPressed = false;
    if (_boostParticleSystem)
        _boostParticleSystem->Stop();
    SetEnginePitch(kIdlePitch);
}

// The target is stored even without an audio controller, so EnginePitchTarget still answers.
void VehicleController::SetEnginePitch(float pitch) {
    _enginePitchTarget = pitch;
    if (_vehicleAudioController)
        _vehicleAudioController->SetEnginePitch(pitch);
}

// Breaks the vehicle at most once. With a critical force of 500, a hit of 499 does nothing and one
// of 500 destroys it; the negated comparison also rejects a damage that is not a number.
void VehicleController::VehicleDamaged(float damage) {
    if (_vehicleDamaged)
        return;
    // A hit is measured against the record even on a hand-tuned vehicle; without one nothing can break it.
    if (!vehicleData || !(damage >= vehicleData->criticalDamageForce))
        return;
    // Set before any effect or event, so a further hit raised during them returns at the top.
    _vehicleDamaged = true;
    for (Engine::WheelJoint2D* joint : wheels)
        if (joint)
            joint->SetEnabled(false);
    if (rb) {
        rb->SetMass(kWreckMass);
        rb->SetAngularDrag(kWreckAngularDrag);
    }
    if (vehicleExplosionPrefab) {
        Engine::GameObject& explosion = runtime().Instantiate(*vehicleExplosionPrefab, &transform());
        _vehicleExplosion = &explosion;
        runtime().Destroy(explosion, kExplosionSeconds);
    }
    if (SoundManager::Instance)
        SoundManager::Instance->PlaySound(kExplosionSound, false);
    if (_gameEndedChannel)
        _gameEndedChannel->RaiseEvent(GameEndedStatus::FAILED_VEHICLE_DESTROYED);
}

}  // namespace Tamberlo
