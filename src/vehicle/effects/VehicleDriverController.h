#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Leans the driver figure back when the vehicle speeds up and forward when it slows down, during play.
class VehicleDriverController : public Engine::Behaviour {
public:
    /// Lean while speeding up, degrees (anticlockwise: head back).
    static constexpr float kAccelerationLean = 12.0f;
    /// Lean while slowing down, degrees (clockwise: head forward).
    static constexpr float kDecelerationLean = -20.0f;
    /// Rate of the return to upright at steady speed, per physics step's length in seconds.
    static constexpr float kSteadyRate = 5.0f;

    Engine::Rigidbody2D* _rb = nullptr;         ///< the chassis body on this object, fetched at creation
    Engine::GameObject* _driver = nullptr;      ///< the driver figure; without one nothing leans
    Engine::Transform* _driverTransform = nullptr;  ///< the driver's transform, fetched at creation
    float previousVelocityX = 0.0f;             ///< chassis x velocity at the last step, m/s
    float currentVelocityX = 0.0f;              ///< chassis x velocity at this step, m/s
    float accel = 0.0f;                         ///< chassis x acceleration over the last step, m/s²

    /// The driver's current lean, degrees.
    float rotationZ() const { return _rotationZ; }

    void OnCreate() override;
    void OnFixedUpdate() override;

private:
    float _rotationZ = 0.0f;
};

}  // namespace Tamberlo
