#pragma once

#include <optional>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {

class Physics2D;
class Rigidbody2D;

/// A wheel fastened to this object's body: the connected body may slide along the suspension
/// axis against a spring and turn freely, optionally driven by a motor. The joint exists while
/// the behaviour is live and both bodies exist (it comes back by itself when a body is re-created).
/// Without a connected body the wheel is fastened to the world.
///
/// Motor speeds follow the usual counter-clockwise-positive convention: the motor drives the
/// connected body's angular velocity relative to this body towards motorSpeed, so a negative
/// speed turns a wheel clockwise and rolls it (and the car) to the right.
class WheelJoint2D : public Behaviour {
public:
    /// Destroys the joint if OnDisable has not.
    ~WheelJoint2D() override;

    /// The wheel's body; null fastens to the world. Once the body set here is destroyed this reads
    /// null and the joint stays away (it does not fall back to the world).
    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    /// Fastens to another body (null: the world) and rebuilds the joint.
    void SetConnectedBody(Rigidbody2D* body);
    /// Where the wheel sits, in this body's local frame, metres.
    glm::vec2 anchor() const { return anchor_; }
    /// Moves the anchor and rebuilds the joint.
    void SetAnchor(glm::vec2 localPoint);
    /// The point of the connected body held at the anchor, in its local frame, metres.
    glm::vec2 connectedAnchor() const { return connectedAnchor_; }
    /// Moves the connected anchor and rebuilds the joint.
    void SetConnectedAnchor(glm::vec2 localPoint);
    /// Suspension spring frequency, Hz; 0 makes the suspension rigid.
    float frequency() const { return frequency_; }
    /// Throws ArgumentOutOfRangeError("frequency") for a negative or non-finite value.
    void SetFrequency(float hertz);
    /// Suspension damping ratio (0 = none, 1 = critical).
    float dampingRatio() const { return dampingRatio_; }
    /// Throws ArgumentOutOfRangeError("dampingRatio") for a negative or non-finite value.
    void SetDampingRatio(float ratio);
    /// Direction of the suspension axis in this body's local frame, degrees (90 = straight up).
    float angle() const { return angle_; }
    /// Turns the suspension axis and rebuilds the joint.
    void SetAngle(float degrees);
    /// True while the motor drives the wheel.
    bool useMotor() const { return useMotor_; }
    /// Switches the motor of the live joint on or off.
    void SetUseMotor(bool use);
    /// Target speed of the wheel relative to this body, degrees per second (negative = clockwise).
    float motorSpeed() const { return motorSpeed_; }
    /// Changes the target speed of the live joint.
    void SetMotorSpeed(float degreesPerSecond);
    /// Most torque the motor may apply, N·m.
    float maxMotorTorque() const { return maxMotorTorque_; }
    /// Throws ArgumentOutOfRangeError("maxMotorTorque") for a negative or non-finite value.
    void SetMaxMotorTorque(float torque);

    /// Angular speed of the wheel relative to this body, degrees per second (0 while no joint).
    float jointSpeed() const;
    /// Displacement of the wheel along the suspension axis from the anchor, metres (0 while no joint).
    float jointTranslation() const;
    /// The Box2D joint while it exists (engine use).
    b2WheelJoint* joint() const { return joint_; }

    /// Creates the joint as soon as both bodies exist.
    void OnEnable() override;
    /// Destroys the joint.
    void OnDisable() override;

private:
    friend class Physics2D;

    void TryCreate();
    void Recreate();
    void DestroyJoint();
    void ApplySpring();

    Ref<Rigidbody2D> connectedBody_;
    bool toWorld_ = true;  // no connected body was set, as opposed to one that has been destroyed
    glm::vec2 anchor_{0.0f};
    glm::vec2 connectedAnchor_{0.0f};
    float frequency_ = 2.0f;
    float dampingRatio_ = 0.7f;
    float angle_ = 90.0f;
    bool useMotor_ = false;
    float motorSpeed_ = 0.0f;
    float maxMotorTorque_ = 10000.0f;

    Physics2D* physics_ = nullptr;
    b2WheelJoint* joint_ = nullptr;
    // What the spring of joint_ was last worked out from. The world refreshes the spring before
    // every step in case a body's mass changed, and masses seldom change.
    struct SpringInputs {
        float massA;
        float massB;
        float frequency;
        float dampingRatio;
    };
    std::optional<SpringInputs> appliedSpring_;
};

}  // namespace Tamberlo::Engine
