#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/PoseObserver.h"
#include "engine/physics/ForceMode2D.h"
#include "engine/physics/RigidbodyConstraints2D.h"
#include "engine/physics/RigidbodyType2D.h"

namespace Tamberlo::Engine {

class Physics2D;
class Collider2D;

/// A 2D rigid body. The body exists while the behaviour is live: it is created at the transform's
/// world pose in OnEnable and destroyed in OnDisable; its colliders (on its object and on
/// descendants without their own body) attach to it. Properties set while there is no body are
/// kept and applied when it is created. Angles are degrees; angular speeds degrees per second.
class Rigidbody2D : public Behaviour, private PoseObserver {
public:
    /// Destroys the body if OnDisable has not.
    ~Rigidbody2D() override;

    /// Dynamic, kinematic or static; may be switched at any time.
    RigidbodyType2D bodyType() const { return bodyType_; }
    /// Switches the type of the live body too (its contacts restart).
    void SetBodyType(RigidbodyType2D type);
    /// Mass in kg: the explicitly set one, else the colliders' area × density (1 with none).
    float mass() const;
    /// Overrides the density-based mass, keeping the mass distribution's shape; throws
    /// ArgumentOutOfRangeError("mass") unless mass is positive and finite.
    void SetMass(float mass);
    /// Linear damping, 1/s (0 = none).
    float linearDrag() const { return linearDrag_; }
    /// Throws ArgumentOutOfRangeError("linearDrag") for a negative or non-finite value.
    void SetLinearDrag(float drag);
    /// Angular damping, 1/s (0 = none).
    float angularDrag() const { return angularDrag_; }
    /// Throws ArgumentOutOfRangeError("angularDrag") for a negative or non-finite value.
    void SetAngularDrag(float drag);
    /// Multiplier on world gravity for this body (1 = normal, 0 = weightless).
    float gravityScale() const { return gravityScale_; }
    /// Sets the multiplier and wakes the body.
    void SetGravityScale(float scale);
    /// Centre of mass in the body's local frame, metres: the set one, else the shapes' centroid.
    glm::vec2 centerOfMass() const;
    /// Pins the centre of mass at a local point (kept through shape and mass changes).
    void SetCenterOfMass(glm::vec2 localPoint);
    /// The centre of mass in world space, metres.
    glm::vec2 worldCenterOfMass() const;
    /// Linear velocity of the body's origin, m/s.
    glm::vec2 velocity() const;
    /// Sets the linear velocity, m/s (wakes the body when non-zero).
    void SetVelocity(glm::vec2 velocity);
    /// Angular velocity, degrees per second (positive = anticlockwise).
    float angularVelocity() const;
    /// Sets the angular velocity, degrees per second.
    void SetAngularVelocity(float degreesPerSecond);
    /// Degrees of freedom held fixed. Frozen coordinates are those of the body's origin at the
    /// time the constraint is set or the body is moved by its transform.
    RigidbodyConstraints2D constraints() const { return constraints_; }
    /// Freezes the given degrees of freedom at the current pose.
    void SetConstraints(RigidbodyConstraints2D constraints);
    /// False takes the body out of the simulation (no motion, no contacts) without destroying it.
    bool simulated() const { return simulated_; }
    /// Takes the body out of the simulation or back in.
    void SetSimulated(bool simulated);

    /// Pushes at the centre of mass: a force in N for the next step, or an impulse in N·s.
    /// Ignored by non-dynamic bodies and while there is no body.
    void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Pushes at a world point (also turns the body).
    void AddForceAtPosition(glm::vec2 force, glm::vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    /// Pushes at the centre of mass with a force given in the body's local frame.
    void AddRelativeForce(glm::vec2 localForce, ForceMode2D mode = ForceMode2D::Force);
    /// Turns: a torque in N·m for the next step, or an angular impulse in N·m·s.
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    /// Wakes a sleeping body.
    void WakeUp();
    /// Puts the body to sleep until something touches or pushes it.
    void Sleep();
    /// True while the body is simulated and not asleep.
    bool IsAwake() const;

    /// World position of the body's origin, metres.
    glm::vec2 position() const;
    /// World rotation, degrees (not wrapped).
    float rotation() const;
    /// Moves the body to a world position during the next step: a kinematic body sweeps there
    /// (pushing what is in its way), other bodies are placed there.
    void MovePosition(glm::vec2 position);
    /// Turns the body to a world rotation (degrees) during the next step, like MovePosition.
    void MoveRotation(float degrees);

    /// The Box2D body while it exists (engine use).
    b2Body* body() const { return body_; }

    /// Creates the body at the transform's world pose and takes over the colliders below.
    void OnEnable() override;
    /// Destroys the body; its colliders stay where they are as static ones (or join a body above).
    void OnDisable() override;

private:
    friend class Physics2D;
    friend class Collider2D;

    /// The body follows a transform moved by code: queues it for the next sync.
    void OnPoseInvalidated(Transform& transform) override;
    void ApplyMass();
    void RebuildFreezeJoints();
    void DestroyFreezeJoints();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    std::optional<float> explicitMass_;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    std::optional<glm::vec2> explicitCenter_;
    glm::vec2 velocity_{0.0f};
    float angularVelocity_ = 0.0f;  // degrees per second
    RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
    bool simulated_ = true;

    Physics2D* physics_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<b2Joint*> freezeJoints_;
    std::vector<Collider2D*> colliders_;  // colliders whose shapes are on this body
    static constexpr std::uint64_t kNoPoseVersion = ~std::uint64_t{0};
    glm::vec2 seenPosition_{0.0f};        // transform pose last matched to the body
    glm::quat seenRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // its world rotation
    float seenAngle_ = 0.0f;               // its angle (degrees), valid while seenAngleKnown_
    // Most seen poses are never compared again (the pose version settles it), so the angle, an
    // atan2, is worked out from seenRotation_ only when a comparison needs it.
    bool seenAngleKnown_ = true;
    std::uint64_t seenPoseVersion_ = kNoPoseVersion;  // the transform's pose version when seen matched it
    b2Vec2 writtenPosition_{0.0f, 0.0f};   // body pose last written into the transform
    float writtenAngle_ = 0.0f;
    int depth_ = 0;                        // ancestors of the transform, valid at depthVersion_
    std::uint64_t depthVersion_ = 0;       // the runtime's hierarchy version when depth_ was counted
    std::uint64_t registration_ = 0;       // order in which the world came to know the body
    bool moveQueued_ = false;              // in the world's list of bodies whose transform moved
    bool moveRequestQueued_ = false;       // in the world's list of bodies with a move pending
    std::optional<glm::vec2> movePosition_;
    std::optional<float> moveRotation_;
};

}  // namespace Tamberlo::Engine
