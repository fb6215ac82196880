#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "vehicle/WheelMotor.h"

namespace Tamberlo::Engine {
class Collider2D;
class Contact2D;
class Rigidbody2D;
class WheelJoint2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A plain two-wheeled car driven straight from the "Horizontal" input axis: both wheel motors chase a
/// speed command with a fixed torque, and in the air the input turns the body. It needs no event
/// channels and no vehicle record; its wheels report their ground contact through WheelController.
class CarController : public Engine::Behaviour {
public:
    /// Tag of the colliders that count as ground.
    static constexpr const char* kGroundTag = "Ground";
    /// Torque every wheel motor may use, newton metres.
    static constexpr float kMotorTorque = 10000.0f;
    /// Below this x velocity a released input lets the motor command settle to 0, m/s.
    static constexpr float kCoastVelocity = 2.0f;
    /// Smoothing time of the settle towards 0, seconds.
    static constexpr float kSettleSeconds = 0.3f;
    /// Displacements up to this length give no direction, metres.
    static constexpr float kMinDisplacement = 0.00001f;

    float carVelocity = 0.0f;        ///< body x velocity at the last physics step, m/s
    float currentSpeed = 0.0f;       ///< motor speed command, degrees per second
    float maxFrontSpeed = 2000.0f;   ///< forward motor target, degrees per second (used negated)
    float maxBackSpeed = 1000.0f;    ///< backward motor target, degrees per second
    float inputValue = 0.0f;         ///< input: +1 forward, -1 backward, 0 none
    float speedOverTime = 10.0f;     ///< approach rate of the motor command to its target, per second
    float movement = 0.0f;           ///< kept for authored set-ups; nothing reads it
    float rotation = 0.0f;           ///< kept for authored set-ups; nothing reads it
    Engine::Rigidbody2D* rb = nullptr;             ///< the chassis, fetched on the first frame
    Engine::WheelJoint2D* backWheel = nullptr;     ///< joint of the back wheel
    Engine::WheelJoint2D* frontWheel = nullptr;    ///< joint of the front wheel
    float rotationSpeed = 15.0f;     ///< air torque per unit of input, newton metres per second
    bool fly = false;                ///< the chassis and both wheels are off the ground
    bool chassisOnAir = true;        ///< the chassis touches no ground
    bool frontWheelOnAir = false;    ///< the front wheel touches no ground
    bool backWheelOnAir = false;     ///< the back wheel touches no ground
    std::vector<Engine::Collider2D*> carColliders;  ///< kept for authored set-ups; nothing reads it
    glm::vec3 vehicleDirection{0.0f};  ///< unit displacement over the last physics step, or zero
    glm::vec3 previousPosition{0.0f};  ///< world position at the last physics step, metres
    float tempVelocity = 0.0f;         ///< rate state of the settle towards 0, degrees per second per second
    WheelMotor motor;                  ///< the motor last given to the wheels

    /// Sets fly when the chassis and both wheels are off the ground, clears it otherwise.
    void CheckFly();
    /// Input +1 until the next frame's reading.
    void OnPressGoFront();
    /// Input 0 until the next frame's reading.
    void OnRelease();
    /// Input -1 until the next frame's reading.
    void OnPressGoBack();
    /// Takes value as the input and moves the motor command over deltaSeconds: towards -maxFrontSpeed
    /// for +1, towards maxBackSpeed for -1, settling to 0 for 0 while slower than kCoastVelocity; any
    /// other value leaves the command alone. Each frame calls it with the "Horizontal" axis.
    void Steer(float value, float deltaSeconds);
    /// A ground contact of a wheel began (front or back); the wheel stays on the ground until each of
    /// its ground contacts has ended.
    void WheelContactBegan(bool front);
    /// A ground contact of a wheel ended.
    void WheelContactEnded(bool front);

    /// Counts the chassis as in the air and fetches the body.
    void OnStart() override;
    /// Reads the "Horizontal" axis and moves the motor command.
    void OnUpdate() override;
    /// Gives the wheels their motor and turns the body in the air.
    void OnFixedUpdate() override;
    /// Chassis on the ground.
    void OnContactBegin(const Engine::Contact2D& contact) override;
    /// Chassis off the ground once no ground contact is left.
    void OnContactEnd(const Engine::Contact2D& contact) override;

private:
    static bool IsGround(const Engine::Contact2D& contact);

    int chassisContacts_ = 0;
    int frontWheelContacts_ = 0;
    int backWheelContacts_ = 0;
};

}  // namespace Tamberlo
