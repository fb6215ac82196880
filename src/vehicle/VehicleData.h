#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"

namespace Tamberlo::Engine {
class Prefab;
class PhysicsMaterial2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Tuning record of one vehicle: driving parameters, templates, load and damage properties, price
/// and display ratings. Read-only once loaded.
class VehicleData : public Engine::Asset {
public:
    std::string vehicleName;                 ///< display name; "4x4" gets a faster police pursuer
    float maxFrontSpeed = 0.0f;              ///< front-pedal wheel-motor target, degrees per second
    float maxBackSpeed = 0.0f;               ///< back-pedal wheel-motor target, degrees per second
    float boostForce = 0.0f;                 ///< force along the body's local +X while boosting, newtons
    float boostTankDecrementSpeed = 1.0f;    ///< fraction of a full tank used per second of boost
    float maxMotorForce = 0.0f;              ///< maximum torque of every wheel motor, newton metres
    float acceleration = 0.0f;               ///< approach rate of the motor speed to its target, per second
    const Engine::PhysicsMaterial2D* wheelsMaterial = nullptr;  ///< material of every wheel collider
    std::int32_t wheelsFrictionPoints = 1;   ///< wheels rating, 1..5 points
    float dampingRatio = 0.0f;               ///< suspension spring damping ratio
    float frequency = 0.0f;                  ///< suspension spring frequency, hertz
    std::int32_t suspensionPoints = 0;       ///< suspension rating, 1..5 points
    glm::vec2 centerOfMass{0.0f};            ///< body-local centre of mass on the ground, metres
    float rotationSpeed = 0.0f;              ///< air torque per unit of pedal input, newton metres
    float upSideDownRotationMultiplier = 0.0f;  ///< factor on that torque while on the roof
    float checkIfFlyThreshold = 0.1f;        ///< seconds off the ground before the vehicle counts as flying
    float centerOfMassLerpSpeed = 0.3f;      ///< approach rate of the centre of mass to the origin in flight
    const Engine::Prefab* vehiclePrefab = nullptr;         ///< the full vehicle template
    const Engine::Prefab* vehiclePreviewPrefab = nullptr;  ///< the small picture template
    bool isTransportable = false;            ///< can carry the delivery load
    glm::vec3 trackPosition{0.0f};           ///< vehicle-local place of the delivery load, metres
    float criticalDamageForce = 0.0f;        ///< smallest impact force that destroys the vehicle, newtons
    std::int32_t vehiclePrice = 0;           ///< price in coins

    /// Speed rating 1..5 from maxFrontSpeed (limits 1650, 1800, 1950, 2100 degrees per second).
    int GetSpeedPoints() const;
    /// Engine rating 1..5 from acceleration (limits 0.6, 0.8, 1.0, 1.2).
    int GetEnginePoints() const;
};

}  // namespace Tamberlo
