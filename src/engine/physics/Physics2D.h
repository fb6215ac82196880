#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/BlockPool.h"
#include "engine/core/LayerMask.h"
#include "engine/core/PoolAllocator.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/physics/ContactPoint2D.h"
#include "engine/physics/RaycastHit2D.h"

namespace Tamberlo::Engine {

class Runtime;
class Behaviour;
class GameObject;
class Transform;
class Collider2D;
class Rigidbody2D;
class WheelJoint2D;
class Contact2D;

/// The 2D physics world of one runtime, over Box2D. Units are metres, kilograms and seconds;
/// angles are degrees at this interface and radians inside.
///
/// Each fixed step it: moves bodies and static colliders whose transforms were moved by code,
/// steps the world, delivers the contact and trigger hooks collected during the step (never from
/// inside the physics engine, so hooks may create and destroy anything), then writes the poses of
/// moving bodies into their transforms, except where a hook moved the transform meanwhile (that
/// move wins and reaches the body at the next step).
///
/// Contacts and triggers are reported once per pair of colliders, however many shapes or chain
/// segments of the two touch. A collider that is disabled or destroyed while inside a trigger or
/// touching another collider ends those pairs at once: the exit / contact-end hooks run before its
/// OnDisable returns. Nothing is delivered to an object whose destruction has been requested.
class Physics2D : public System,
                  private b2ContactListener,
                  private b2ContactFilter,
                  private b2DestructionListener {
public:
    /// Velocity iterations of each world step.
    static constexpr int kVelocityIterations = 8;
    /// Position iterations of each world step.
    static constexpr int kPositionIterations = 3;
    /// Length used for rays cast with an infinite distance, in metres.
    static constexpr float kMaxRayDistance = 10000.0f;
    /// Layers a ray tests unless told otherwise: every layer but "Ignore Raycast".
    static constexpr std::uint32_t kDefaultRaycastLayers = ~LayerMask::Bit(LayerMask::IgnoreRaycast);

    /// The runtime's physics, added to the runtime's systems on first use.
    static Physics2D& Of(Runtime& runtime);

    /// A world with gravity (0, -9.81) m/s² that dispatches hooks through the runtime.
    explicit Physics2D(Runtime& runtime);
    /// Destroys the world; components still holding parts of it are told to let go.
    ~Physics2D() override;
    /// Not copyable: bodies point back at their world.
    Physics2D(const Physics2D&) = delete;
    /// Not assignable.
    Physics2D& operator=(const Physics2D&) = delete;

    /// World gravity, m/s².
    glm::vec2 gravity() const;
    /// Sets world gravity (m/s²) and wakes every body so resting ones feel the change.
    void SetGravity(glm::vec2 gravity);

    /// Nearest non-trigger collider on a layer of layerMask along a ray from origin in direction
    /// (any length, normalised here) over distance metres (infinite: kMaxRayDistance). Transforms
    /// moved by code are synced first, so the ray sees the scene as it is now. Empty when nothing
    /// is hit. Throws ArgumentOutOfRangeError("direction") for a zero or non-finite direction and
    /// ArgumentOutOfRangeError("distance") for a negative or NaN distance.
    RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction,
                         float distance = std::numeric_limits<float>::infinity(),
                         std::uint32_t layerMask = kDefaultRaycastLayers);
    /// A non-trigger collider on a layer of layerMask that contains the world point, null when none.
    Collider2D* OverlapPoint(glm::vec2 point, std::uint32_t layerMask = LayerMask::Everything);

    /// Stops (ignore) or restores collisions between two colliders; kept until changed again or
    /// until either collider is destroyed. A contact between them in progress ends at the next step.
    void IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore = true);
    /// True while collisions between the two colliders are ignored.
    bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const;
    /// Stops (ignore) or restores collisions between every collider of two layers (0..31; both
    /// orders). Throws ArgumentOutOfRangeError("layer1") / ("layer2") for other indices.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    /// True while the two layers do not collide. Throws like IgnoreLayerCollision.
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    /// The Box2D world (benchmarks, diagnostics). Do not destroy bodies through it.
    b2World& world() { return *world_; }

    /// The physics step: sync moved transforms, Box2D step, hooks, pose write-back.
    void OnFixedStep(Runtime& runtime, float stepSeconds) override;

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class WheelJoint2D;

    // A pair of colliders, the one that first met physics first: ordering by address would make
    // the order of contact hooks depend on where the allocator put the colliders.
    struct PairKey {
        Collider2D* first = nullptr;
        Collider2D* second = nullptr;
        std::uint64_t firstSerial = 0;
        std::uint64_t secondSerial = 0;
        bool operator<(const PairKey& other) const {
            return firstSerial != other.firstSerial ? firstSerial < other.firstSerial
                                                    : secondSerial < other.secondSerial;
        }
    };

    // Per-point data of one shape pair gathered during the step in which its collider pair began.
    struct ShapeContact {
        b2Fixture* fixtureA = nullptr;
        std::int32_t childA = 0;
        b2Fixture* fixtureB = nullptr;
        std::int32_t childB = 0;
        int pointCount = 0;
        std::array<b2Vec2, 2> points{};
        std::array<float, 2> normalImpulses{};
        std::array<float, 2> tangentImpulses{};
        b2Vec2 normal{0.0f, 0.0f};           // from the pair's first collider towards its second
        b2Vec2 relativeVelocity{0.0f, 0.0f};  // second's velocity minus first's at the first point
    };

    // The state of one pair of colliders that touch (or touched during the last step).
    struct PairState {
        Ref<Collider2D> first;
        Ref<Collider2D> second;
        bool trigger = false;
        int touching = 0;         // touching Box2D contacts between the two colliders' shapes
        std::array<bool, 2> announced{};  // per side (first, second): begin delivered, no end since
        std::uint64_t beganStep = 0;
        std::vector<ShapeContact> shapes;
    };

    struct PendingEvent {
        PairKey key;
        bool begin;
    };

    // Component registration (called from the components' OnEnable / OnDisable).
    void Register(Collider2D& collider);
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    void ForgetCollider(Collider2D& collider);
    void RebuildCollider(Collider2D& collider);
    /// Updates a live collider's shape in place where it can, else rebuilds it.
    void RefitCollider(Collider2D& collider);
    void AddBody(Rigidbody2D& body);
    void RemoveBody(Rigidbody2D& body);
    void AddJoint(WheelJoint2D& joint);
    void RemoveJoint(WheelJoint2D& joint);
    void RefilterCollider(Collider2D& collider);
    void EndPairsOf(Collider2D& collider);

    // Fixture management.
    Rigidbody2D* ResolveBody(const Collider2D& collider) const;
    void AttachCollider(Collider2D& collider);
    void DetachCollider(Collider2D& collider);

    // Static colliders on their own bodies follow their transforms: they watch them, and a move
    // queues the collider for the next sync.
    void QueueMoved(Collider2D& collider);
    void UnqueueMoved(Collider2D& collider);
    void QueueMoved(Rigidbody2D& body);
    void UnqueueMoved(Rigidbody2D& body);
    /// Lists a body given a MovePosition / MoveRotation for the next step.
    void QueueMoveRequest(Rigidbody2D& body);
    /// The order in which the world came to know two bodies or two colliders.
    template <class T>
    static bool RegisteredBefore(const T* a, const T* b) {
        return a->registration_ < b->registration_;
    }
    /// The queued bodies, in registration order: their transforms moved since the last sync.
    void SyncMovedBodies();
    /// Every live collider in registration order: layers read afresh, moved own bodies placed.
    void SyncAllColliders();
    /// Only the queued colliders, in registration order: no layer changed since the last sync.
    void SyncMovedColliders();
    /// Places a collider's own static body where its transform now is.
    static void FollowTransform(Collider2D& collider);

    // The step's phases.
    void SyncTransforms();
    void EnsureJoints();
    void ApplyMoves(float stepSeconds);
    void RestoreMoves();
    void DispatchEvents();
    void WriteBackPoses();
    /// True when a body's transform still shows the pose physics last matched to it.
    static bool ShowsSeenPose(Rigidbody2D& rb);
    /// True when a transform pose just read (world position, world rotation) is the one physics
    /// last matched to the body, compared as position and angle; angle receives the pose's angle
    /// (degrees) when the comparison had to work it out.
    static bool MatchesSeenPose(Rigidbody2D& rb, glm::vec2 position, glm::quat rotation,
                                std::optional<float>& angle);

    // Hook delivery. Hooks read a copy of the pair without its shapes, since they may end it.
    static PairState Snapshot(const PairState& pair);
    void DeliverBegin(const PairKey& key);
    void DeliverEnd(const PairState& pair);
    void DeliverTrigger(Collider2D& receiver, Collider2D& other, bool enter, const PairState& pair);
    void DeliverContact(Collider2D& receiver, Collider2D& other, bool begin, const PairState& pair,
                        const std::vector<ShapeContact>* shapes);
    template <class Fn>
    void CallReceivers(Collider2D& receiver, const PairState& pair, Fn&& fn);
    bool PairAlive(const PairState& pair) const;
    void FillContact(Contact2D& contact, Collider2D& receiver, Collider2D& other, const PairState& pair,
                     const std::vector<ShapeContact>* shapes) const;
    /// Erases a pair, keeping its shape list for the next pair that begins.
    template <class Iterator>
    Iterator ErasePair(Iterator it);

    // Buffers of hook delivery, taken for one delivery and given back after it: a hook may start
    // another delivery (disabling a collider ends its pairs at once), which takes its own.
    template <class T>
    static std::vector<T> TakeBuffer(std::vector<std::vector<T>>& spares);
    template <class T>
    static void GiveBack(std::vector<std::vector<T>>& spares, std::vector<T>&& buffer);

    PairKey KeyOf(Collider2D* a, Collider2D* b) const;
    /// The collider's serial, given on first use in this world.
    std::uint64_t SerialOf(Collider2D& collider) const;
    static Collider2D* ColliderOf(const b2Fixture* fixture);

    // b2ContactListener / b2ContactFilter / b2DestructionListener.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    Runtime& runtime_;
    std::unique_ptr<b2World> world_;
    b2Body* ground_ = nullptr;  // static anchor for joints to the world and position freezes
    std::vector<Collider2D*> colliders_;  // registration order
    std::uint64_t lastRegistration_ = 0;
    std::vector<Collider2D*> movedColliders_;  // own static bodies whose transform moved
    std::uint64_t seenLayerVersion_ = 0;      // the runtime's layer version at the last full sync
    std::vector<Rigidbody2D*> bodies_;  // registration order
    std::uint64_t lastBodyRegistration_ = 0;
    std::vector<Rigidbody2D*> movedBodies_;   // bodies whose transform moved
    std::vector<Rigidbody2D*> syncingBodies_;  // the queue being worked through (reused)
    std::vector<Rigidbody2D*> moveRequests_;   // bodies with a MovePosition / MoveRotation pending
    std::vector<Rigidbody2D*> applyingMoves_;  // the requests being applied (reused)
    std::vector<Collider2D*> syncingColliders_;
    std::vector<WheelJoint2D*> joints_;
    // Pairs begin and end all through play: their nodes and shape lists are kept for reuse.
    BlockPool nodePool_;
    std::map<PairKey, PairState, std::less<PairKey>, PoolAllocator<std::pair<const PairKey, PairState>>> pairs_{
        PoolAllocator<std::pair<const PairKey, PairState>>(nodePool_)};
    std::vector<std::vector<ShapeContact>> spareShapes_;
    std::vector<PendingEvent> events_;
    std::set<PairKey, std::less<PairKey>, PoolAllocator<PairKey>> ignoredPairs_{PoolAllocator<PairKey>(nodePool_)};
    std::array<std::uint32_t, LayerMask::Count> layerMasks_{};
    std::uint64_t stepIndex_ = 0;
    mutable std::uint64_t lastColliderSerial_ = 0;
    bool shuttingDown_ = false;
    // Kinematic bodies swept by MovePosition / MoveRotation this step, with the velocities to restore.
    struct Sweep {
        Ref<Rigidbody2D> body;
        b2Vec2 linear;
        float angular;
    };
    std::vector<Sweep> sweeps_;
    // Bodies whose pose is written back after a step, with their depth in the hierarchy (reused).
    struct WriteBack {
        Rigidbody2D* rb;
        int depth;
        std::uint64_t order;  // registration order
    };
    std::vector<WriteBack> writeBacks_;
    std::vector<PendingEvent> dispatching_;  // the events of the step being delivered
    std::vector<Collider2D*> scratchColliders_;  // AddBody / RemoveBody (no hooks run meanwhile)
    std::vector<b2Fixture*> scratchFixtures_;    // DetachCollider
    std::vector<std::unique_ptr<b2Shape>> scratchShapes_;  // AttachCollider
    std::vector<std::vector<PairState>> spareEnded_;
    std::vector<std::vector<Ref<Behaviour>>> spareReceivers_;
    std::vector<std::vector<ContactPoint2D>> sparePoints_;
};

}  // namespace Tamberlo::Engine
