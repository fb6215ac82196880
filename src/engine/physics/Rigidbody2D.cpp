/*
 * Keeps a body's settings and passes them on to its Box2D body while there is one; without one,
 * setters just store and getters fall back to stored values, defaults or the transform. Enabling
 * registers with Physics2D, and disabling or destruction unregisters. Transform moves and move
 * requests are queued there for the step to pick up. Type, mass and constraints affect each other,
 * so their setters meet in ApplyMass and RebuildFreezeJoints.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"

namespace Tamberlo::Engine {

namespace {

constexpr float kDegrees = 180.0f / b2_pi;
constexpr float kRadians = b2_pi / 180.0f;

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// The finite test is there for infinity, which would pass the comparison; NaN fails either way.
bool ValidDrag(float drag) { return std::isfinite(drag) && drag >= 0.0f; }

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody2D::OnPoseInvalidated(Transform&) {
    if (physics_) physics_->QueueMoved(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    if (!body_) return;
    // The type changes first because both calls below read it from the body. SetType also
    // recomputes mass from the fixtures, so ApplyMass has to put an explicit mass or centre back.
    body_->SetType(ToBox2D(type));
    ApplyMass();
    RebuildFreezeJoints();
    if (type != RigidbodyType2D::Static) body_->SetAwake(true);
}

float Rigidbody2D::mass() const {
    if (explicitMass_) return *explicitMass_;
    if (!body_) return 1.0f;
    if (body_->GetType() == b2_dynamicBody) return body_->GetMass();
    // Box2D reports no mass for static and kinematic bodies, so the fixtures are added up instead:
    // two of 2 kg and 3 kg give 5. With no dense fixture the answer is 1, the mass ApplyMass gives
    // a shapeless dynamic body.
    float total = 0.0f;
    for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData data;
        f->GetMassData(&data);
        total += data.mass;
    }
    return total > 0.0f ? total : 1.0f;
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0.0f) throw ArgumentOutOfRangeError("mass");
    explicitMass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetLinearDrag(float drag) {
    if (!ValidDrag(drag)) throw ArgumentOutOfRangeError("linearDrag");
    linearDrag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!ValidDrag(drag)) throw ArgumentOutOfRangeError("angularDrag");
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (!body_) return;
    body_->SetGravityScale(scale);
    // Box2D does not apply gravity to sleeping bodies, so a resting one would otherwise ignore the
    // new scale.
    body_->SetAwake(true);
}

glm::vec2 Rigidbody2D::centerOfMass() const {
    if (explicitCenter_) return *explicitCenter_;
    if (!body_) return {0.0f, 0.0f};
    const b2Vec2 c = body_->GetLocalCenter();
    return {c.x, c.y};
}

void Rigidbody2D::SetCenterOfMass(glm::vec2 localPoint) {
    explicitCenter_ = localPoint;
    ApplyMass();
}

glm::vec2 Rigidbody2D::worldCenterOfMass() const {
    if (body_) {
        const b2Vec2 c = body_->GetWorldPoint({centerOfMass().x, centerOfMass().y});
        return {c.x, c.y};
    }
    return glm::vec2(transform().TransformPoint(glm::vec3(centerOfMass(), 0.0f)));
}

glm::vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(glm::vec2 velocity) {
    velocity_ = velocity;
    // Box2D wakes the body for a non-zero velocity only, and ignores the call on a static body.
    if (body_) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kDegrees : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kRadians);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    constraints_ = constraints;
    RebuildFreezeJoints();
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    // A disabled body keeps its fixtures and settings but leaves collision detection, and its
    // contacts are destroyed.
    if (body_) body_->SetEnabled(simulated);
}

// An impulse changes velocity at once, while a force acts over the next step. On a 2 kg body, an
// impulse of 6 adds 3 m/s; a force of 6 over a 0.02 s step adds 0.06 m/s. Without a body the push
// is dropped, not stored.
void Rigidbody2D::AddForce(glm::vec2 force, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    else
        body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
    else
        body_->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

void Rigidbody2D::AddRelativeForce(glm::vec2 localForce, ForceMode2D mode) {
    if (!body_) return;
    // Only the body's rotation is applied, so the force keeps its magnitude.
    const b2Vec2 world = body_->GetWorldVector({localForce.x, localForce.y});
    AddForce({world.x, world.y}, mode);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Putting a Box2D body to sleep also zeroes its velocities and pending forces.
    if (body_) body_->SetAwake(false);
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsEnabled() && body_->IsAwake(); }

glm::vec2 Rigidbody2D::position() const {
    // While a body exists its pose is returned, which can differ from the transform until the next
    // sync or write-back.
    if (!body_) return glm::vec2(transform().position());
    const b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kDegrees : transform().angleZ(); }

void Rigidbody2D::MovePosition(glm::vec2 position) {
    // Nothing moves yet: the target is stored and the body listed for the next step. A second call
    // before then replaces the target.
    movePosition_ = position;
    if (physics_ && body_) physics_->QueueMoveRequest(*this);
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveRotation_ = degrees;
    if (physics_ && body_) physics_->QueueMoveRequest(*this);
}

void Rigidbody2D::OnEnable() { Physics2D::Of(runtime()).AddBody(*this); }

void Rigidbody2D::OnDisable() {
    if (physics_) physics_->RemoveBody(*this);
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts again from the fixtures' own mass data, so repeated calls do not build on an earlier
    // override.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    // Box2D leaves a body without dense shapes massless, and gravity then does nothing to it.
    const bool shapeless = !(data.mass > 0.0f);
    if (!shapeless && !explicitMass_ && !explicitCenter_) return;
    // Box2D reports inertia about the body origin; work with the central inertia so that
    // rescaling the mass and moving the centre keep the shape of the distribution.
    float central = shapeless ? 0.0f : data.I - data.mass * b2Dot(data.center, data.center);
    if (shapeless) {
        data.mass = explicitMass_.value_or(1.0f);
    } else if (explicitMass_) {
        // The ratio needs the old mass, so this must come before the overwrite. Fixtures of 2 kg
        // centred at (1, 0) with I = 2.5 have central inertia 0.5; an explicit 4 kg doubles it to
        // 1, and the centre's share of 4 makes I = 5.
        central *= *explicitMass_ / data.mass;
        data.mass = *explicitMass_;
    }
    if (explicitCenter_) data.center = {explicitCenter_->x, explicitCenter_->y};
    const float offAxis = data.mass * b2Dot(data.center, data.center);
    data.I = central + offAxis;
    // Without rotational inertia Box2D needs I = 0, not a value that rounds to nothing once it
    // takes the centre's share back out.
    if (!(central > 0.0f) || !(data.I - offAxis > 0.0f)) data.I = 0.0f;
    body_->SetMassData(&data);
}

void Rigidbody2D::DestroyFreezeJoints() {
    // Box2D destroys a body's joints along with the body, so without a body the pointers are only
    // dropped, never destroyed again.
    if (physics_ && body_)
        for (b2Joint* j : freezeJoints_) physics_->world().DestroyJoint(j);
    freezeJoints_.clear();
}

void Rigidbody2D::RebuildFreezeJoints() {
    if (!body_ || !physics_) return;
    DestroyFreezeJoints();
    const bool freezeRotation = HasConstraint(constraints_, RigidbodyConstraints2D::FreezeRotation);
    if (body_->IsFixedRotation() != freezeRotation) {
        // SetFixedRotation recomputes mass from the fixtures, which would lose an explicit mass or
        // centre without the ApplyMass that follows.
        body_->SetFixedRotation(freezeRotation);
        ApplyMass();
    }
    if (body_->GetType() != b2_dynamicBody) return;
    const bool freezeX = HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionX);
    const bool freezeY = HasConstraint(constraints_, RigidbodyConstraints2D::FreezePositionY);
    if (!freezeX && !freezeY) return;
    // Position freezes are joints to the world's static anchor body, so contacts and the solver
    // see the frozen axis instead of the body being pulled back after the fact.
    b2Body* ground = physics_->ground_;
    // The freeze holds the body's origin where it is now, so each rebuild anchors it afresh at the
    // current position.
    const b2Vec2 origin = body_->GetPosition();
    b2Joint* joint = nullptr;
    // With both axes frozen, a revolute joint pins the origin but leaves rotation free;
    // FreezeRotation is handled separately above.
    if (freezeX && freezeY) {
        b2RevoluteJointDef def;
        def.bodyA = ground;
        def.bodyB = body_;
        def.localAnchorA = ground->GetLocalPoint(origin);
        def.localAnchorB.SetZero();
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        joint = physics_->world().CreateJoint(&def);
    } else {
        b2WheelJointDef def;
        def.bodyA = ground;
        def.bodyB = body_;
        def.localAnchorA = ground->GetLocalPoint(origin);
        def.localAnchorB.SetZero();
        // A wheel joint lets the body slide along its axis and turn, so the axis is the one left
        // free: freezing X gives (0, 1), movement in Y only.
        def.localAxisA = freezeX ? b2Vec2(0.0f, 1.0f) : b2Vec2(1.0f, 0.0f);
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        joint = physics_->world().CreateJoint(&def);
    }
    freezeJoints_.push_back(joint);
}

}  // namespace Tamberlo::Engine
