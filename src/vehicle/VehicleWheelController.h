#pragma once

#include "engine/core/Behaviour.h"
#include "vehicle/GroundContactCounter.h"

namespace Tamberlo::Engine {
class Contact2D;
class Rigidbody2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class VehicleController;

/// Sits on one wheel of the player's vehicle and reports the wheel's ground contact to the controller.
class VehicleWheelController : public Engine::Behaviour {
public:
    VehicleController* vehicleController = nullptr;  ///< the owning vehicle's controller
    float angularVelocity = 0.0f;  ///< the wheel body's angular velocity, degrees per second
    bool frontWheel = false;       ///< this is the front wheel, else the back wheel

    void OnCreate() override;
    void OnUpdate() override;
    void OnContactBegin(const Engine::Contact2D& contact) override;
    void OnContactEnd(const Engine::Contact2D& contact) override;

private:
    void SetOnAir(bool onAir);

    Engine::Rigidbody2D* _rb = nullptr;
    GroundContactCounter _ground;
};

}  // namespace Tamberlo
