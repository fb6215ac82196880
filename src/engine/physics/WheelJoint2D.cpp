/*
 * Keeps a Box2D wheel joint in step with the behaviour's settings. Setters store the value first,
 * so it also counts when no joint exists yet. Changes of body, anchor or axis destroy and rebuild
 * the joint, while spring and motor changes go to the live one. TryCreate builds from the stored
 * fields and quietly does nothing until both ends are there, so it can be called repeatedly.
 * Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/WheelJoint2D.h"

#include <cmath>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo::Engine {

namespace {

constexpr float kDegrees = 180.0f / b2_pi;
constexpr float kRadians = b2_pi / 180.0f;

bool NonNegative(float v) { return std::isfinite(v) && v >= 0.0f; }

}  // namespace

WheelJoint2D::~WheelJoint2D() {
    if (physics_) physics_->RemoveJoint(*this);
}

void WheelJoint2D::SetConnectedBody(Rigidbody2D* body) {
    connectedBody_ = body;
    // connectedBody_ also reads null after its body was destroyed, so the wish for the world is
    // stored separately.
    toWorld_ = body == nullptr;
    Recreate();
}

void WheelJoint2D::SetAnchor(glm::vec2 localPoint) {
    anchor_ = localPoint;
    Recreate();
}

void WheelJoint2D::SetConnectedAnchor(glm::vec2 localPoint) {
    connectedAnchor_ = localPoint;
    Recreate();
}

void WheelJoint2D::SetFrequency(float hertz) {
    // Checked before storing, so a throw leaves the old frequency and the spring untouched.
    if (!NonNegative(hertz)) throw ArgumentOutOfRangeError("frequency");
    frequency_ = hertz;
    ApplySpring();
}

void WheelJoint2D::SetDampingRatio(float ratio) {
    if (!NonNegative(ratio)) throw ArgumentOutOfRangeError("dampingRatio");
    dampingRatio_ = ratio;
    ApplySpring();
}

void WheelJoint2D::SetAngle(float degrees) {
    angle_ = degrees;
    Recreate();
}

void WheelJoint2D::SetUseMotor(bool use) {
    useMotor_ = use;
    if (joint_) joint_->EnableMotor(use);
}

void WheelJoint2D::SetMotorSpeed(float degreesPerSecond) {
    motorSpeed_ = degreesPerSecond;
    if (joint_) joint_->SetMotorSpeed(degreesPerSecond * kRadians);
}

void WheelJoint2D::SetMaxMotorTorque(float torque) {
    if (!NonNegative(torque)) throw ArgumentOutOfRangeError("maxMotorTorque");
    maxMotorTorque_ = torque;
    if (joint_) joint_->SetMaxMotorTorque(torque);
}

float WheelJoint2D::jointSpeed() const { return joint_ ? joint_->GetJointAngularSpeed() * kDegrees : 0.0f; }

float WheelJoint2D::jointTranslation() const { return joint_ ? joint_->GetJointTranslation() : 0.0f; }

void WheelJoint2D::OnEnable() { Physics2D::Of(runtime()).AddJoint(*this); }

void WheelJoint2D::OnDisable() {
    if (physics_) physics_->RemoveJoint(*this);
}

void WheelJoint2D::TryCreate() {
    if (joint_ || !physics_) return;
    Rigidbody2D* own = nullptr;
    // With several bodies on the object, the first one that has a live Box2D body is used.
    for (Rigidbody2D* rb : gameObject().GetComponents<Rigidbody2D>())
        if (rb->body()) {
            own = rb;
            break;
        }
    if (!own) return;
    Rigidbody2D* connected = connectedBody_.get();
    // Null without toWorld_ means the connected body was destroyed.
    if (!connected && !toWorld_) return;
    b2Body* other = connected ? connected->body() : physics_->ground_;
    // Box2D requires the two ends of a joint to be different bodies.
    if (!other || other == own->body()) return;

    b2WheelJointDef def;
    def.bodyA = own->body();
    def.bodyB = other;
    def.localAnchorA = {anchor_.x, anchor_.y};
    def.localAnchorB = {connectedAnchor_.x, connectedAnchor_.y};
    // Unit vector of the axis: 90 degrees gives about (0, 1), local up.
    def.localAxisA = {std::cos(angle_ * kRadians), std::sin(angle_ * kRadians)};
    def.enableMotor = useMotor_;
    def.motorSpeed = motorSpeed_ * kRadians;
    def.maxMotorTorque = maxMotorTorque_;
    def.collideConnected = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = static_cast<b2WheelJoint*>(physics_->world().CreateJoint(&def));
    // Forgets the previous joint's inputs; otherwise ApplySpring could find them equal and leave
    // the new joint without its spring.
    appliedSpring_.reset();
    ApplySpring();
    // Sleeping bodies would not react to the new joint until something else woke them.
    def.bodyA->SetAwake(true);
    def.bodyB->SetAwake(true);
}

void WheelJoint2D::DestroyJoint() {
    if (joint_ && physics_) physics_->world().DestroyJoint(joint_);
    joint_ = nullptr;
    appliedSpring_.reset();
}

void WheelJoint2D::Recreate() {
    if (!physics_) return;
    DestroyJoint();
    TryCreate();
}

void WheelJoint2D::ApplySpring() {
    if (!joint_) return;
    const SpringInputs inputs{joint_->GetBodyA()->GetMass(), joint_->GetBodyB()->GetMass(), frequency_,
                              dampingRatio_};
    // Exact comparison is enough: unchanged inputs repeat the same floats, and any difference just
    // recomputes the spring.
    if (appliedSpring_ && appliedSpring_->massA == inputs.massA && appliedSpring_->massB == inputs.massB &&
        appliedSpring_->frequency == inputs.frequency && appliedSpring_->dampingRatio == inputs.dampingRatio)
        return;
    appliedSpring_ = inputs;
    if (frequency_ > 0.0f) {
        float stiffness = 0.0f, damping = 0.0f;
        // Stiffness is m·ω² and damping 2·m·ratio·ω, with m the reduced mass. For masses 4 and 1
        // at 2 Hz and ratio 0.7, m = 0.8 and ω ≈ 12.57, giving about 126 and 14.
        b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, joint_->GetBodyA(), joint_->GetBodyB());
        joint_->SetStiffness(stiffness);
        joint_->SetDamping(damping);
        joint_->EnableLimit(false);
    } else {
        // Without a spring Box2D would let the wheel slide freely along the axis; a suspension of
        // frequency 0 is taken as rigid instead.
        joint_->SetStiffness(0.0f);
        joint_->SetDamping(0.0f);
        // Equal limits leave the wheel no travel.
        joint_->SetLimits(0.0f, 0.0f);
        joint_->EnableLimit(true);
    }
}

}  // namespace Tamberlo::Engine
