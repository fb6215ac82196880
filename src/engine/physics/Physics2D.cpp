/*
 * Runs the Box2D world behind the engine's colliders, bodies and wheel joints. Components register
 * here and are built into fixtures, bodies and joints; transforms that change are queued and
 * copied into the world before a step or a query. OnFixedStep then steps the world, during which
 * contact callbacks just record pairs and events, and afterwards delivers hooks and writes new
 * poses back to the transforms. Hooks may disable, destroy or move what is being worked on, so
 * lists are swapped out or copied first. Components and world objects point at each other, so
 * removal clears both sides.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SameBits.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace Tamberlo::Engine {

namespace {

constexpr float kRadians = b2_pi / 180.0f;

struct Pose {
    glm::vec2 position;
    float angle;  // degrees, as the transform reports it
};

Pose ReadPose(const Transform& t) {
    const glm::vec3 p = t.position();
    return {{p.x, p.y}, t.angleZ()};
}

// A world pose read without its angle; reading the rotation brings the pose up to date exactly as
// reading the angle does.
struct LivePose {
    glm::vec2 position;
    glm::quat rotation;
};

LivePose ReadLivePose(const Transform& t) {
    const glm::vec3 p = t.position();
    return {{p.x, p.y}, t.rotation()};
}

// Rotations whose angles are surely one and the same number: the same bits, and components small
// enough that the products inside the angle neither overflow nor give NaN (a NaN angle equals
// nothing, itself included).
bool SameTameRotation(glm::quat a, glm::quat b) {
    // Products of two components stay below 1e30, far from float's limit of about 3.4e38. A NaN
    // component fails the comparisons below and so gives false, even when the bits match.
    constexpr float kTame = 1e15f;
    if (!SameBits(a, b)) return false;
    return std::abs(a.x) < kTame && std::abs(a.y) < kTame && std::abs(a.z) < kTame && std::abs(a.w) < kTame;
}

glm::quat ZRotation(float radians) { return glm::angleAxis(radians, glm::vec3(0.0f, 0.0f, 1.0f)); }

// Keeps the transform's z but replaces its whole rotation, so a tilt about x or y is lost.
void WritePose(Transform& t, b2Vec2 position, float radians) {
    const glm::vec3 old = t.position();
    t.SetPositionAndRotation({position.x, position.y, old.z}, ZRotation(radians));
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

bool DestroyRequested(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().destroyRequested()) return true;
    return false;
}

// Moving a static body with SetTransform does not wake its neighbours: without this a sleeping
// crate would hang in the air after its floor moved away. The contact list also holds pairs whose
// bounding boxes merely overlap, so bodies close by are woken too.
void WakeTouching(b2Body* body) {
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
}

// Walks the whole subtree, own object first, and passes nested bodies too; AddBody sorts out which
// colliders really belong to the new body.
void CollectColliders(const Transform& t, std::vector<Collider2D*>& out) {
    for (const auto& component : t.gameObject().components())
        if (Behaviour* b = Behaviour::From(component.get()))
            if (auto* c = dynamic_cast<Collider2D*>(b)) out.push_back(c);
    for (const Transform* child : t.children()) CollectColliders(*child, out);
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Queues are mostly filled in the order wanted already; checking that is cheaper than a sort.
template <class T, class Before>
void SortIfNeeded(std::vector<T*>& queue, Before before) {
    if (!std::is_sorted(queue.begin(), queue.end(), before)) std::sort(queue.begin(), queue.end(), before);
}

// Empties queue into taken (a buffer kept between calls) in the order before gives, clearing each
// item's queued flag, so that what is queued while taken is worked through comes in afresh.
template <class T, class Before>
std::vector<T*>& TakeInOrder(std::vector<T*>& queue, std::vector<T*>& taken, Before before, bool T::*queued) {
    taken.clear();
    taken.swap(queue);
    SortIfNeeded(taken, before);
    for (T* item : taken) item->*queued = false;
    return taken;
}

// The item's flag tells whether it is in the queue, so that each is listed once and one never
// queued costs no search to leave.
template <class T>
void Enqueue(std::vector<T*>& queue, T& item, bool& queued) {
    if (queued) return;
    queued = true;
    queue.push_back(&item);
}

template <class T>
void Dequeue(std::vector<T*>& queue, T& item, bool& queued) {
    if (!queued) return;
    queued = false;
    Erase(queue, &item);
}

}  // namespace

Physics2D& Physics2D::Of(Runtime& runtime) {
    if (auto* physics = runtime.GetSystem<Physics2D>()) return *physics;
    return runtime.AddSystem<Physics2D>(runtime);
}

Physics2D::Physics2D(Runtime& runtime) : runtime_(runtime), world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))) {
    world_->SetContactListener(this);
    world_->SetContactFilter(this);
    world_->SetDestructionListener(this);
    layerMasks_.fill(LayerMask::Everything);
    b2BodyDef def;
    // An empty static body at the origin. SayGoodbye takes a joint whose body A is this one for a
    // rigid body's freeze joint, so a wheel joint must not use it as body A.
    ground_ = world_->CreateBody(&def);
}

Physics2D::~Physics2D() {
    // Set first: from here on the contact and destruction callbacks return at once and do not
    // touch components that are being unhooked.
    shuttingDown_ = true;
    // Components may outlive the world when the runtime tears systems down first; leave them
    // holding nothing that points into it.
    for (Collider2D* c : colliders_) {
        c->transform().RemovePoseObserver(*c);
        c->moveQueued_ = false;
        c->physics_ = nullptr;
        c->live_ = false;
        c->rigidbody_ = nullptr;
        c->body_ = nullptr;
        c->ownsBody_ = false;
        c->fixtures_.clear();
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->transform().RemovePoseObserver(*rb);
        rb->moveQueued_ = false;
        rb->moveRequestQueued_ = false;
        rb->physics_ = nullptr;
        rb->body_ = nullptr;
        rb->freezeJoints_.clear();
        rb->colliders_.clear();
    }
    for (WheelJoint2D* j : joints_) {
        j->physics_ = nullptr;
        j->joint_ = nullptr;
    }
    world_.reset();
}

glm::vec2 Physics2D::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void Physics2D::SetGravity(glm::vec2 gravity) {
    world_->SetGravity({gravity.x, gravity.y});
    // Sleeping bodies are not integrated, so one resting under the old gravity would ignore the
    // new until something woke it.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

// --- queries -----------------------------------------------------------------------------------

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, std::uint32_t layerMask) {
    // The length check catches a NaN, infinite or zero direction, and one so long that its length
    // overflows. A zero distance is valid input and gives an empty hit below, because Box2D needs
    // a ray of some length; an infinite one is cut to kMaxRayDistance to keep the end point
    // finite.
    const float length = glm::length(direction);
    if (!std::isfinite(length) || length <= 0.0f) throw ArgumentOutOfRangeError("direction");
    if (std::isnan(distance) || distance < 0.0f) throw ArgumentOutOfRangeError("distance");
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y)) throw ArgumentOutOfRangeError("origin");
    const float reach = std::isinf(distance) ? kMaxRayDistance : distance;
    if (reach <= 0.0f) return {};
    // Brings transforms moved since the last step into the world, so the ray meets things where
    // their transforms show them.
    SyncTransforms();

    // Box2D reports fixtures along the ray in no fixed order. Returning -1 skips a fixture and
    // goes on; returning the fraction cuts the ray at this hit, so a later report has to be nearer
    // and the last one stored is the nearest.
    struct Nearest : b2RayCastCallback {
        std::uint32_t mask = 0;
        RaycastHit2D hit;
        float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider2D* c = ColliderOf(fixture);
            if (!c || fixture->IsSensor() || (mask & LayerMask::Bit(c->layer_)) == 0) return -1.0f;
            hit.collider = c;
            hit.point = {point.x, point.y};
            hit.normal = {normal.x, normal.y};
            hit.fraction = fraction;
            return fraction;
        }
    } nearest;
    nearest.mask = layerMask;
    const glm::vec2 unit = direction / length;
    const glm::vec2 end = origin + unit * reach;
    world_->RayCast(&nearest, {origin.x, origin.y}, {end.x, end.y});
    // The fraction runs over the whole ray: 0.25 of a reach of 20 is a distance of 5.
    if (nearest.hit) nearest.hit.distance = nearest.hit.fraction * reach;
    return nearest.hit;
}

// Returns the first match the broad phase offers, so among overlapping colliders the choice
// follows neither distance nor layer. Triggers are passed over, as in Raycast.
Collider2D* Physics2D::OverlapPoint(glm::vec2 point, std::uint32_t layerMask) {
    SyncTransforms();
    struct First : b2QueryCallback {
        b2Vec2 point;
        std::uint32_t mask = 0;
        Collider2D* found = nullptr;
        bool ReportFixture(b2Fixture* fixture) override {
            Collider2D* c = ColliderOf(fixture);
            if (!c || fixture->IsSensor() || (mask & LayerMask::Bit(c->layer_)) == 0) return true;
            if (!fixture->TestPoint(point)) return true;
            found = c;
            return false;
        }
    } first;
    first.point = {point.x, point.y};
    first.mask = layerMask;
    // The box of 0.005 m to either side just gathers candidates, and TestPoint makes the exact
    // decision. In the callback, true goes on searching and false stops.
    b2AABB box;
    box.lowerBound = first.point - b2Vec2(b2_linearSlop, b2_linearSlop);
    box.upperBound = first.point + b2Vec2(b2_linearSlop, b2_linearSlop);
    world_->QueryAABB(&first, box);
    return first.found;
}

// --- collision filtering ---------------------------------------------------------------------------

void Physics2D::IgnoreCollision(Collider2D& a, Collider2D& b, bool ignore) {
    // Knowing both colliders lets their destruction drop the entry before the address is reused.
    for (Collider2D* c : {&a, &b})
        if (!c->physics_) Register(*c);
    if (ignore)
        ignoredPairs_.insert(KeyOf(&a, &b));
    else
        ignoredPairs_.erase(KeyOf(&a, &b));
    // Box2D keeps existing contacts until they are flagged for filtering, so both sides are
    // refiltered to make ShouldCollide decide again in the next step.
    RefilterCollider(a);
    RefilterCollider(b);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) const {
    return ignoredPairs_.count(KeyOf(const_cast<Collider2D*>(&a), const_cast<Collider2D*>(&b))) != 0;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= LayerMask::Count) throw ArgumentOutOfRangeError("layer1");
    if (layer2 < 0 || layer2 >= LayerMask::Count) throw ArgumentOutOfRangeError("layer2");
    // Both rows change because ShouldCollide reads just the row of its first fixture's layer, and
    // Box2D chooses which fixture comes first. Ignoring layers 3 and 5 clears bit 5 in row 3 and
    // bit 3 in row 5.
    if (ignore) {
        layerMasks_[layer1] &= ~LayerMask::Bit(layer2);
        layerMasks_[layer2] &= ~LayerMask::Bit(layer1);
    } else {
        layerMasks_[layer1] |= LayerMask::Bit(layer2);
        layerMasks_[layer2] |= LayerMask::Bit(layer1);
    }
    for (Collider2D* c : colliders_)
        if (c->live_ && (c->layer_ == layer1 || c->layer_ == layer2)) RefilterCollider(*c);
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 >= LayerMask::Count) throw ArgumentOutOfRangeError("layer1");
    if (layer2 < 0 || layer2 >= LayerMask::Count) throw ArgumentOutOfRangeError("layer2");
    return (layerMasks_[layer1] & LayerMask::Bit(layer2)) == 0;
}

void Physics2D::RefilterCollider(Collider2D& collider) {
    for (b2Fixture* f : collider.fixtures_) f->Refilter();
}

// Box2D asks this when it considers a new pair and again for a contact flagged by Refilter; false
// drops the contact. It takes the place of Box2D's own filter data, and a fixture without a
// collider is let through.
bool Physics2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    if (!a || !b) return true;
    if ((layerMasks_[a->layer_] & LayerMask::Bit(b->layer_)) == 0) return false;
    return ignoredPairs_.count(KeyOf(a, b)) == 0;
}

// --- registration ------------------------------------------------------------------------------

std::uint64_t Physics2D::SerialOf(Collider2D& collider) const {
    // Serials start at 1 and stay with the collider, so the order inside a pair key does not
    // depend on memory addresses.
    if (collider.serial_ == 0)
        collider.serial_ = ++lastColliderSerial_;
    return collider.serial_;
}

// Puts the lower serial first, so both orders of two colliders give one key: serials 7 and 3 yield
// the collider with 3 as first. BeginContact and FillContact rely on this order for the sign of
// normals and velocities.
Physics2D::PairKey Physics2D::KeyOf(Collider2D* a, Collider2D* b) const {
    const std::uint64_t sa = SerialOf(*a);
    const std::uint64_t sb = SerialOf(*b);
    return sa < sb ? PairKey{a, b, sa, sb} : PairKey{b, a, sb, sa};
}

Collider2D* Physics2D::ColliderOf(const b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Registration lasts through disabling and ends in ForgetCollider; the number fixes the order in
// which syncs and AddBody work through colliders.
void Physics2D::Register(Collider2D& collider) {
    collider.physics_ = this;
    collider.registration_ = ++lastRegistration_;
    colliders_.push_back(&collider);
}

void Physics2D::AddCollider(Collider2D& collider) {
    if (!collider.physics_) Register(collider);
    collider.live_ = true;
    // SyncAllColliders skips colliders that are not live, so a layer changed while disabled has to
    // be picked up here.
    collider.layer_ = collider.gameObject().layer();
    AttachCollider(collider);
}

void Physics2D::RemoveCollider(Collider2D& collider) {
    if (!collider.live_) return;
    // Pairs end while the fixtures and body still exist, so the hooks can use attachedRigidbody.
    // The contacts Box2D closes in DetachCollider then find no pair in EndContact and raise no
    // second end.
    EndPairsOf(collider);
    DetachCollider(collider);
    collider.live_ = false;
}

// Reached from the collider's destructor. Pairs are erased first, so EndContact finds nothing to
// queue when the fixtures go, and no hook gets a collider that is half destroyed.
void Physics2D::ForgetCollider(Collider2D& collider) {
    for (auto it = pairs_.begin(); it != pairs_.end();)
        it = (it->first.first == &collider || it->first.second == &collider) ? ErasePair(it) : std::next(it);
    for (auto it = ignoredPairs_.begin(); it != ignoredPairs_.end();)
        it = (it->first == &collider || it->second == &collider) ? ignoredPairs_.erase(it) : std::next(it);
    if (collider.live_) DetachCollider(collider);
    collider.transform().RemovePoseObserver(collider);
    UnqueueMoved(collider);
    collider.live_ = false;
    collider.physics_ = nullptr;
    Erase(colliders_, &collider);
}

// Pairs are left alone, unlike in RemoveCollider. Destroying the old fixtures queues an end, but
// when the new ones touch the same collider in the next step the pair's count is above zero again
// and DispatchEvents passes over both events, so hooks hear nothing of the rebuild.
void Physics2D::RebuildCollider(Collider2D& collider) {
    if (collider.live_) AttachCollider(collider);
}

void Physics2D::RefitCollider(Collider2D& collider) {
    if (!collider.live_) return;
    // Only an own static body's frame is the collider's scale alone; shapes on a body are placed
    // by poses that may have moved since they were built.
    if (collider.body_ && collider.ownsBody_ && collider.fixtures_.size() == 1) {
        Collider2D::ShapeFrame frame;
        frame.scale = glm::vec2(collider.transform().lossyScale());
        if (collider.Refit(frame, *collider.fixtures_.front()->GetShape())) return;
    }
    AttachCollider(collider);
}

// Looks on the collider's own object first, then upwards, and takes the first rigid body with a
// Box2D body. One marked for destruction is passed over, so colliders do not settle on a body
// about to go.
Rigidbody2D* Physics2D::ResolveBody(const Collider2D& collider) const {
    if (bodies_.empty()) return nullptr;
    for (const Transform* t = &collider.transform(); t; t = t->parent())
        for (const auto& component : t->gameObject().components()) {
            if (component->destroyRequested()) continue;
            if (Behaviour* b = Behaviour::From(component.get()))
                if (auto* rb = dynamic_cast<Rigidbody2D*>(b); rb && rb->body_) return rb;
        }
    return nullptr;
}

// Serves for the first build and for rebuilds: it detaches what is there, finds the body, places
// the shapes in that body's frame and makes the fixtures. With no rigid body above, the collider
// gets a static body of its own at its transform's pose. It does not look at live_, which callers
// see to.
void Physics2D::AttachCollider(Collider2D& collider) {
    DetachCollider(collider);
    Rigidbody2D* rb = ResolveBody(collider);
    const Transform& t = collider.transform();
    const Pose pose = ReadPose(t);
    Collider2D::ShapeFrame frame;
    frame.scale = glm::vec2(t.lossyScale());
    b2Body* body = nullptr;
    if (rb) {
        // Place the shapes by the transforms rather than the body, which may not have caught up
        // with a transform moved earlier in this frame.
        const Pose bodyPose = ReadPose(rb->transform());
        const float bodyAngle = bodyPose.angle * kRadians;
        const glm::vec2 d = pose.position - bodyPose.position;
        const float c = std::cos(bodyAngle), s = std::sin(bodyAngle);
        // Turns the offset back by the body's angle: with the body at (10, 0) and 90 degrees, a
        // collider at (10, 2) gets translation (2, 0).
        frame.translation = {c * d.x + s * d.y, -s * d.x + c * d.y};
        frame.SetAngle((pose.angle - bodyPose.angle) * kRadians);
        body = rb->body_;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {pose.position.x, pose.position.y};
        def.angle = pose.angle * kRadians;
        body = world_->CreateBody(&def);
        collider.ownsBody_ = true;
        collider.seenPosition_ = pose.position;
        collider.seenAngle_ = pose.angle;
        collider.seenPoseVersion_ = Collider2D::kNoPoseVersion;
        collider.transform().AddPoseObserver(collider);
        QueueMoved(collider);
    }
    collider.body_ = body;
    collider.rigidbody_ = rb;

    std::vector<std::unique_ptr<b2Shape>>& shapes = scratchShapes_;
    shapes.clear();
    const std::string error = collider.BuildShapes(frame, shapes);
    // The collider stays live and attached with no fixtures, so a later property change can still
    // build it.
    if (!error.empty()) {
        Log::Error(std::string(collider.TypeName()) + " on '" + collider.gameObject().name() + "': " + error);
        shapes.clear();
    }
    const PhysicsMaterial2D defaults;
    const PhysicsMaterial2D& material = collider.sharedMaterial_ ? *collider.sharedMaterial_ : defaults;
    for (const auto& shape : shapes) {
        b2FixtureDef def;
        def.shape = shape.get();
        def.density = collider.density_;
        def.friction = material.friction;
        def.restitution = material.bounciness;
        def.isSensor = collider.isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&collider);
        // CreateFixture copies the shape, so the scratch shapes can be freed right after.
        collider.fixtures_.push_back(body->CreateFixture(&def));
    }
    shapes.clear();
    if (rb) {
        rb->colliders_.push_back(&collider);
        rb->ApplyMass();
        body->SetAwake(true);
    }
}

// Drops the fixtures but leaves live_ and the pairs alone. The fixture list is swapped out first
// because DestroyBody reports its fixtures to SayGoodbye, which erases from collider.fixtures_; by
// then that list is empty.
void Physics2D::DetachCollider(Collider2D& collider) {
    if (!collider.body_) return;
    b2Body* body = collider.body_;
    // The collider keeps the spare list's room and the spare list this one's, so that neither
    // gives its memory back.
    std::vector<b2Fixture*>& fixtures = scratchFixtures_;
    fixtures.clear();
    fixtures.swap(collider.fixtures_);
    if (collider.ownsBody_) {
        collider.transform().RemovePoseObserver(collider);
        UnqueueMoved(collider);
        world_->DestroyBody(body);
    } else {
        for (b2Fixture* f : fixtures) body->DestroyFixture(f);
        if (body->GetType() != b2_staticBody) body->SetAwake(true);
    }
    fixtures.clear();
    if (Rigidbody2D* rb = collider.rigidbody_) {
        Erase(rb->colliders_, &collider);
        rb->ApplyMass();
    }
    collider.body_ = nullptr;
    collider.rigidbody_ = nullptr;
    collider.ownsBody_ = false;
}

// Creates the Box2D body from the settings and velocities stored in the component, so what
// RemoveBody saved takes effect again. Calling it with a body already in place does nothing.
void Physics2D::AddBody(Rigidbody2D& rb) {
    if (rb.body_) return;
    rb.physics_ = this;
    const Pose pose = ReadPose(rb.transform());
    b2BodyDef def;
    switch (rb.bodyType_) {
        case RigidbodyType2D::Dynamic: def.type = b2_dynamicBody; break;
        case RigidbodyType2D::Kinematic: def.type = b2_kinematicBody; break;
        case RigidbodyType2D::Static: def.type = b2_staticBody; break;
    }
    def.position = {pose.position.x, pose.position.y};
    def.angle = pose.angle * kRadians;
    def.linearVelocity = {rb.velocity_.x, rb.velocity_.y};
    def.angularVelocity = rb.angularVelocity_ * kRadians;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = HasConstraint(rb.constraints_, RigidbodyConstraints2D::FreezeRotation);
    def.enabled = rb.simulated_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.seenPosition_ = pose.position;
    rb.seenRotation_ = rb.transform().rotation();
    rb.seenAngle_ = pose.angle;
    rb.seenAngleKnown_ = true;
    rb.seenPoseVersion_ = Rigidbody2D::kNoPoseVersion;
    // Read back from Box2D rather than copied from the definition, so WriteBackPoses can compare
    // for exact equality to tell whether the step moved the body.
    rb.writtenPosition_ = rb.body_->GetPosition();
    rb.writtenAngle_ = rb.body_->GetAngle();
    rb.registration_ = ++lastBodyRegistration_;
    bodies_.push_back(&rb);
    rb.transform().AddPoseObserver(rb);
    QueueMoved(rb);
    if (rb.movePosition_ || rb.moveRotation_) QueueMoveRequest(rb);

    // Only colliders at or below the body can move onto it; they are taken in registration order,
    // the order in which their fixtures were always made.
    std::vector<Collider2D*>& below = scratchColliders_;
    below.clear();
    CollectColliders(rb.transform(), below);
    std::erase_if(below, [this](const Collider2D* c) { return c->physics_ != this || !c->live_; });
    std::sort(below.begin(), below.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->registration_ < b->registration_; });
    // ResolveBody decides again because a nested body nearer to a collider keeps it: with bodies
    // on a car and on its door, a new car body takes the car's colliders and leaves the door's.
    for (Collider2D* c : below)
        if (c->rigidbody_ != &rb && ResolveBody(*c) == &rb) AttachCollider(*c);
    below.clear();
    rb.ApplyMass();
    rb.RebuildFreezeJoints();
    for (WheelJoint2D* j : joints_) j->TryCreate();
}

void Physics2D::RemoveBody(Rigidbody2D& rb) {
    rb.transform().RemovePoseObserver(rb);
    UnqueueMoved(rb);
    Dequeue(moveRequests_, rb, rb.moveRequestQueued_);
    if (!rb.body_) {
        rb.physics_ = nullptr;
        return;
    }
    // Saved so that AddBody starts from the same motion when the body comes back.
    const b2Vec2 v = rb.body_->GetLinearVelocity();
    rb.velocity_ = {v.x, v.y};
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() / kRadians;
    rb.DestroyFreezeJoints();
    std::vector<Collider2D*>& attached = scratchColliders_;
    // A copy, because DetachCollider erases from rb.colliders_ while this loop runs.
    attached.assign(rb.colliders_.begin(), rb.colliders_.end());
    for (Collider2D* c : attached) DetachCollider(*c);
    world_->DestroyBody(rb.body_);
    // The body loses body_ and leaves the list before the colliders are attached again, or
    // ResolveBody would choose it once more.
    rb.body_ = nullptr;
    rb.colliders_.clear();
    Erase(bodies_, &rb);
    rb.physics_ = nullptr;
    // Colliders that stay live move to a body further up, or become static. Those going down with
    // the body (object deactivated or destroyed) wait shapeless for their own OnDisable.
    for (Collider2D* c : attached)
        if (c->live_ && c->isActiveAndEnabled() && !c->destroyRequested() && !DestroyRequested(c->gameObject()))
            AttachCollider(*c);
    attached.clear();
}

void Physics2D::AddJoint(WheelJoint2D& joint) {
    joint.physics_ = this;
    // Listed once however often it is added, and kept when it cannot be created yet, so
    // EnsureJoints can retry before each step.
    if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
    joint.TryCreate();
}

void Physics2D::RemoveJoint(WheelJoint2D& joint) {
    joint.DestroyJoint();
    Erase(joints_, &joint);
    joint.physics_ = nullptr;
}

// Box2D calls this for joints it destroys along with one of their bodies, not for an explicit
// DestroyJoint. The user data points to a rigid body or a wheel joint, and body A tells which, so
// the cast depends on that test.
void Physics2D::SayGoodbye(b2Joint* joint) {
    if (shuttingDown_) return;
    const uintptr_t owner = joint->GetUserData().pointer;
    if (!owner) return;
    if (joint->GetBodyA() == ground_) {
        auto* rb = reinterpret_cast<Rigidbody2D*>(owner);
        Erase(rb->freezeJoints_, joint);
    } else {
        auto* wheel = reinterpret_cast<WheelJoint2D*>(owner);
        if (wheel->joint_ == joint) wheel->joint_ = nullptr;
    }
}

void Physics2D::SayGoodbye(b2Fixture* fixture) {
    if (shuttingDown_) return;
    if (Collider2D* c = ColliderOf(fixture)) Erase(c->fixtures_, fixture);
}

// --- the step ----------------------------------------------------------------------------------

void Physics2D::OnFixedStep(Runtime&, float stepSeconds) {
    // Written this way so that a NaN is refused as well as zero and negative steps.
    if (!(stepSeconds > 0.0f)) return;
    SyncTransforms();
    EnsureJoints();
    ApplyMoves(stepSeconds);
    // Raised before the step, so contacts beginning inside it are stamped with the number
    // PostSolve compares.
    ++stepIndex_;
    world_->Step(stepSeconds, kVelocityIterations, kPositionIterations);
    RestoreMoves();
    DispatchEvents();
    WriteBackPoses();
}

void Physics2D::SyncTransforms() {
    if (!movedBodies_.empty()) SyncMovedBodies();
    // A layer change calls for the full walk, which also follows moved transforms; otherwise just
    // the queue is worked through.
    if (runtime_.layerVersion() != seenLayerVersion_)
        SyncAllColliders();
    else if (!movedColliders_.empty())
        SyncMovedColliders();
}

void Physics2D::FollowTransform(Collider2D& c) {
    const Transform& t = c.transform();
    if (t.poseVersion() == c.seenPoseVersion_) return;
    const Pose pose = ReadPose(t);
    c.seenPoseVersion_ = t.poseVersion();
    if (pose.position == c.seenPosition_ && pose.angle == c.seenAngle_) return;
    c.body_->SetTransform({pose.position.x, pose.position.y}, pose.angle * kRadians);
    c.seenPosition_ = pose.position;
    c.seenAngle_ = pose.angle;
    WakeTouching(c.body_);
}

void Physics2D::SyncMovedBodies() {
    // Worked through in registration order, the order of a walk over every body; moves made
    // meanwhile queue up afresh for the next sync.
    std::vector<Rigidbody2D*>& moved =
        TakeInOrder(movedBodies_, syncingBodies_, RegisteredBefore<Rigidbody2D>, &Rigidbody2D::moveQueued_);
    for (Rigidbody2D* rb : moved) {
        b2Body* body = rb->body_;
        if (!body || rb->physics_ != this) continue;
        // An unchanged pose version means an unchanged pose, already matched to the body.
        const Transform& t = rb->transform();
        if (t.poseVersion() == rb->seenPoseVersion_) continue;
        const LivePose pose = ReadLivePose(t);
        rb->seenPoseVersion_ = t.poseVersion();
        std::optional<float> angle;
        if (MatchesSeenPose(*rb, pose.position, pose.rotation, angle)) continue;
        if (!angle) angle = Transform::AngleZOf(pose.rotation);
        body->SetTransform({pose.position.x, pose.position.y}, *angle * kRadians);
        rb->seenPosition_ = pose.position;
        rb->seenRotation_ = pose.rotation;
        rb->seenAngle_ = *angle;
        rb->seenAngleKnown_ = true;
        rb->writtenPosition_ = body->GetPosition();
        rb->writtenAngle_ = body->GetAngle();
        // SetAwake does nothing for a static body, so its neighbours are woken instead.
        if (body->GetType() == b2_staticBody)
            WakeTouching(body);
        else
            body->SetAwake(true);
        // Freeze joints hold the body to its old place, so they are made anew at the pose just
        // set.
        if (!rb->freezeJoints_.empty() ||
            (rb->constraints_ & RigidbodyConstraints2D::FreezePosition) != RigidbodyConstraints2D::None)
            rb->RebuildFreezeJoints();
    }
    moved.clear();
}

void Physics2D::QueueMoved(Rigidbody2D& body) { Enqueue(movedBodies_, body, body.moveQueued_); }

void Physics2D::UnqueueMoved(Rigidbody2D& body) { Dequeue(movedBodies_, body, body.moveQueued_); }

void Physics2D::QueueMoveRequest(Rigidbody2D& body) { Enqueue(moveRequests_, body, body.moveRequestQueued_); }

void Physics2D::SyncAllColliders() {
    seenLayerVersion_ = runtime_.layerVersion();
    for (Collider2D* c : movedColliders_) c->moveQueued_ = false;
    movedColliders_.clear();
    for (Collider2D* c : colliders_) {
        if (!c->live_) continue;
        const int layer = c->gameObject().layer();
        if (layer != c->layer_) {
            c->layer_ = layer;
            RefilterCollider(*c);
        }
        if (c->ownsBody_ && c->body_) FollowTransform(*c);
    }
}

void Physics2D::SyncMovedColliders() {
    // The same bodies in the same order as a walk over every collider: Box2D's broad phase
    // depends on the order in which proxies move.
    std::vector<Collider2D*>& moved =
        TakeInOrder(movedColliders_, syncingColliders_, RegisteredBefore<Collider2D>, &Collider2D::moveQueued_);
    for (Collider2D* c : moved)
        if (c->live_ && c->ownsBody_ && c->body_) FollowTransform(*c);
    moved.clear();
}

void Physics2D::QueueMoved(Collider2D& collider) { Enqueue(movedColliders_, collider, collider.moveQueued_); }

void Physics2D::UnqueueMoved(Collider2D& collider) {
    Dequeue(movedColliders_, collider, collider.moveQueued_);
}

void Physics2D::EnsureJoints() {
    for (WheelJoint2D* j : joints_) {
        if (!j->joint_)
            j->TryCreate();
        else
            j->ApplySpring();  // body masses may have changed since the joint was made
    }
}

// Kinematic bodies are given the velocity that reaches the target within the step, so they push
// what they meet: 0.1 m in 0.02 s is 5 m/s. Their own velocity waits in sweeps_ for RestoreMoves.
// Other bodies are placed at the target at once.
void Physics2D::ApplyMoves(float stepSeconds) {
    sweeps_.clear();
    if (moveRequests_.empty()) return;
    // In registration order, the order of a walk over every body.
    std::vector<Rigidbody2D*>& requests = TakeInOrder(moveRequests_, applyingMoves_, RegisteredBefore<Rigidbody2D>,
                                                      &Rigidbody2D::moveRequestQueued_);
    for (Rigidbody2D* rb : requests) {
        b2Body* body = rb->body_;
        if (!body || rb->physics_ != this) continue;
        if (!rb->movePosition_ && !rb->moveRotation_) continue;
        const b2Vec2 target = rb->movePosition_ ? b2Vec2(rb->movePosition_->x, rb->movePosition_->y) : body->GetPosition();
        const float angle = rb->moveRotation_ ? *rb->moveRotation_ * kRadians : body->GetAngle();
        // Cleared once read, so a request acts in one step and is not repeated.
        rb->movePosition_.reset();
        rb->moveRotation_.reset();
        if (body->GetType() == b2_kinematicBody) {
            sweeps_.push_back({Ref<Rigidbody2D>(rb), body->GetLinearVelocity(), body->GetAngularVelocity()});
            body->SetLinearVelocity((1.0f / stepSeconds) * (target - body->GetPosition()));
            body->SetAngularVelocity((angle - body->GetAngle()) / stepSeconds);
        } else {
            body->SetTransform(target, angle);
            body->SetAwake(true);
            rb->RebuildFreezeJoints();
        }
    }
    requests.clear();
}

void Physics2D::RestoreMoves() {
    // Without this a kinematic body would keep sliding past its target in the steps that follow.
    for (const Sweep& sweep : sweeps_)
        if (Rigidbody2D* rb = sweep.body.get(); rb && rb->body_) {
            rb->body_->SetLinearVelocity(sweep.linear);
            rb->body_->SetAngularVelocity(sweep.angular);
        }
    sweeps_.clear();
}

// Tells whether the transform still shows what physics last saw. A match is remembered by its
// version, so the next call for an unchanged transform returns at once.
bool Physics2D::ShowsSeenPose(Rigidbody2D& rb) {
    const Transform& t = rb.transform();
    if (t.poseVersion() == rb.seenPoseVersion_) return true;
    const LivePose now = ReadLivePose(t);
    std::optional<float> angle;
    if (!MatchesSeenPose(rb, now.position, now.rotation, angle)) return false;
    rb.seenPoseVersion_ = t.poseVersion();
    return true;
}

// Compares in order of cost: position, rotation bits, then Z angles, since rotations with
// different bits can still share an angle. The angle is filled in just when it had to be worked
// out, which lets SyncMovedBodies reuse it. A NaN angle equals nothing and so counts as moved.
bool Physics2D::MatchesSeenPose(Rigidbody2D& rb, glm::vec2 position, glm::quat rotation, std::optional<float>& angle) {
    if (position != rb.seenPosition_) return false;
    if (SameTameRotation(rotation, rb.seenRotation_)) return true;
    if (!rb.seenAngleKnown_) {
        rb.seenAngle_ = Transform::AngleZOf(rb.seenRotation_);
        rb.seenAngleKnown_ = true;
    }
    angle = Transform::AngleZOf(rotation);
    return *angle == rb.seenAngle_;
}

// Lists the bodies the step moved, sorts them parents first and writes their poses to the
// transforms. Writing a parent drags its children's transforms along, and a resting body below it
// must be put back where physics has it; such bodies are found through movedBodies_ and inserted
// into the list while it is worked through.
void Physics2D::WriteBackPoses() {
    std::vector<WriteBack>& items = writeBacks_;
    items.clear();
    const std::uint64_t hierarchy = runtime_.hierarchyVersion();
    const auto depthOf = [hierarchy](Rigidbody2D& rb) {
        // Only re-parenting changes a depth, and that changes the hierarchy version.
        if (rb.depthVersion_ != hierarchy) {
            rb.depth_ = Depth(rb.transform());
            rb.depthVersion_ = hierarchy;
        }
        return rb.depth_;
    };
    for (Rigidbody2D* rb : bodies_) {
        b2Body* body = rb->body_;
        if (!body || body->GetType() == b2_staticBody) continue;
        // A body the step left where it was written is written again only when a write above it
        // drags its transform along; that write queues it (see below).
        if (body->GetPosition() == rb->writtenPosition_ && body->GetAngle() == rb->writtenAngle_) continue;
        // A transform that no longer shows what physics last saw was moved by a hook after the
        // step; that move wins and reaches the body at the next sync.
        if (!ShowsSeenPose(*rb)) continue;
        items.push_back({rb, depthOf(*rb), rb->registration_});
    }
    // Bodies already queued as moved hear no further move until the next sync, so those the step
    // left in place are listed now in case a write above them drags them along.
    for (Rigidbody2D* rb : movedBodies_) {
        b2Body* body = rb->body_;
        if (!body || body->GetType() == b2_staticBody) continue;
        if (body->GetPosition() != rb->writtenPosition_ || body->GetAngle() != rb->writtenAngle_) continue;
        if (!ShowsSeenPose(*rb)) continue;
        items.push_back({rb, depthOf(*rb), rb->registration_});
    }
    if (items.empty()) return;
    // Parents first, so a body below another body is written after the parent has moved it; the
    // registration order breaks ties (a stable sort would allocate a buffer every step). Bodies are
    // mostly registered parents first already, and then there is nothing to sort.
    const auto before = [](const WriteBack& a, const WriteBack& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    };
    if (!std::is_sorted(items.begin(), items.end(), before)) std::sort(items.begin(), items.end(), before);
    // Bodies whose transforms a write moves are queued as moved; those queued from here on that
    // the step did not move are the ones dragged along by a body above them.
    std::size_t heard = movedBodies_.size();
    // Goes by index because an insertion further down may move the vector's storage.
    for (std::size_t i = 0; i < items.size(); ++i) {
        Rigidbody2D* rb = items[i].rb;
        b2Body* body = rb->body_;
        const bool bodyMoved = body->GetPosition() != rb->writtenPosition_ || body->GetAngle() != rb->writtenAngle_;
        // A body the step moved is written whether or not a write above shifted it meanwhile.
        if (!bodyMoved && ShowsSeenPose(*rb)) continue;
        Transform& t = rb->transform();
        const b2Vec2 position = body->GetPosition();
        if (!t.parent()) {
            // A root transform keeps exactly the pose it is given, so what was written is what a
            // read would give; reading the rotation still brings it up to date, as a read back did.
            t.SetPositionAndRotation({position.x, position.y, t.localPosition().z}, ZRotation(body->GetAngle()));
            rb->seenPosition_ = {position.x, position.y};
            rb->seenRotation_ = t.rotation();
        } else {
            WritePose(t, position, body->GetAngle());
            const LivePose seen = ReadLivePose(t);
            rb->seenPosition_ = seen.position;
            rb->seenRotation_ = seen.rotation;
        }
        rb->writtenPosition_ = position;
        rb->writtenAngle_ = body->GetAngle();
        rb->seenAngleKnown_ = false;
        // The write above queued this body as moved; with the version stored here, the next sync
        // finds nothing to do for it.
        rb->seenPoseVersion_ = rb->transform().poseVersion();
        // heard keeps its place between rounds, so a newly queued body is examined once. A moved
        // platform at depth 0 drags along a resting lamp at depth 1; the lamp is inserted after it
        // and then written back to its own body's pose.
        for (; heard < movedBodies_.size(); ++heard) {
            Rigidbody2D* dragged = movedBodies_[heard];
            b2Body* draggedBody = dragged->body_;
            if (!draggedBody || draggedBody->GetType() == b2_staticBody || dragged->physics_ != this) continue;
            if (draggedBody->GetPosition() != dragged->writtenPosition_ ||
                draggedBody->GetAngle() != dragged->writtenAngle_)
                continue;  // moved by the step: already listed
            const WriteBack extra{dragged, depthOf(*dragged), dragged->registration_};
            if (extra.depth <= items[i].depth) continue;  // not below this body
            // Inserted past the current item in sorted order, so a dragged body is still written
            // after bodies above it.
            items.insert(std::upper_bound(items.begin() + static_cast<std::ptrdiff_t>(i) + 1, items.end(), extra, before),
                         extra);
        }
    }
}

// --- contact collection (inside the Box2D step) -----------------------------------------------

void Physics2D::BeginContact(b2Contact* contact) {
    if (shuttingDown_) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    const PairKey key = KeyOf(a, b);
    auto [it, created] = pairs_.try_emplace(key);
    PairState& pair = it->second;
    if (created) {
        pair.first = key.first;
        pair.second = key.second;
        pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        pair.shapes = TakeBuffer(spareShapes_);
    }
    if (++pair.touching == 1) {
        events_.push_back({key, true});
        // A pair that parts and meets again within one step keeps the shapes recorded so far.
        if (pair.beganStep != stepIndex_) {
            pair.beganStep = stepIndex_;
            pair.shapes.clear();
        }
    }
    // Contact details are wanted for the begin hook alone, so triggers and contacts added in later
    // steps are not recorded.
    if (pair.trigger || pair.beganStep != stepIndex_) return;

    ShapeContact shape;
    shape.fixtureA = contact->GetFixtureA();
    shape.childA = contact->GetChildIndexA();
    shape.fixtureB = contact->GetFixtureB();
    shape.childB = contact->GetChildIndexB();
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    // Box2D's normal points from fixture A to B, and its order need not match the key's. Both
    // values are turned so that the normal runs from key.first to key.second and the velocity is
    // second minus first.
    const bool swapped = a != key.first;
    shape.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < shape.pointCount; ++i) shape.points[static_cast<std::size_t>(i)] = world.points[i];
    shape.normal = swapped ? -world.normal : world.normal;
    const b2Vec2 at = shape.pointCount > 0 ? world.points[0] : contact->GetFixtureA()->GetBody()->GetWorldCenter();
    const b2Vec2 va = contact->GetFixtureA()->GetBody()->GetLinearVelocityFromWorldPoint(at);
    const b2Vec2 vb = contact->GetFixtureB()->GetBody()->GetLinearVelocityFromWorldPoint(at);
    shape.relativeVelocity = swapped ? va - vb : vb - va;
    pair.shapes.push_back(shape);
}

void Physics2D::EndContact(b2Contact* contact) {
    if (shuttingDown_) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    const PairKey key = KeyOf(a, b);
    auto it = pairs_.find(key);
    // EndContact also runs outside a step, when a fixture is destroyed; the event then waits for
    // the next DispatchEvents. A pair already erased, or already at zero, is left alone so that
    // the count cannot go below zero.
    if (it == pairs_.end() || it->second.touching == 0) return;
    if (--it->second.touching == 0) events_.push_back({key, false});
}

void Physics2D::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (shuttingDown_) return;
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto it = pairs_.find(KeyOf(a, b));
    if (it == pairs_.end() || it->second.trigger || it->second.beganStep != stepIndex_) return;
    PairState& pair = it->second;
    const b2Fixture* fa = contact->GetFixtureA();
    const b2Fixture* fb = contact->GetFixtureB();
    const int32 ca = contact->GetChildIndexA(), cb = contact->GetChildIndexB();
    // Child indices matter because a chain is one fixture with a child for each segment.
    auto shape = std::find_if(pair.shapes.begin(), pair.shapes.end(), [&](const ShapeContact& s) {
        return s.fixtureA == fa && s.childA == ca && s.fixtureB == fb && s.childB == cb;
    });
    if (shape == pair.shapes.end()) return;
    // Continuous collision may solve a contact more than once in a step; the step's impulse is the sum.
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    shape->pointCount = std::min<int>(contact->GetManifold()->pointCount, impulse->count);
    for (int i = 0; i < shape->pointCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        shape->points[k] = world.points[i];
        // Two solves of 2 and 0.5 N·s add up to 2.5, while position and normal come from the last
        // solve.
        shape->normalImpulses[k] += impulse->normalImpulses[i];
        shape->tangentImpulses[k] += impulse->tangentImpulses[i];
    }
    const bool swapped = a != pair.first.get();
    shape->normal = swapped ? -world.normal : world.normal;
}

// --- hook delivery (after the step) -----------------------------------------------------------

template <class T>
std::vector<T> Physics2D::TakeBuffer(std::vector<std::vector<T>>& spares) {
    if (spares.empty()) return {};
    std::vector<T> buffer = std::move(spares.back());
    spares.pop_back();
    return buffer;
}

template <class T>
void Physics2D::GiveBack(std::vector<std::vector<T>>& spares, std::vector<T>&& buffer) {
    // Only buffers that hold memory are worth keeping, and a few of them are enough.
    constexpr std::size_t kMaximumSpares = 64;
    if (buffer.capacity() == 0 || spares.size() >= kMaximumSpares) return;
    buffer.clear();
    spares.push_back(std::move(buffer));
}

template <class Iterator>
Iterator Physics2D::ErasePair(Iterator it) {
    // Saves the shape buffer for the next pair; the returned iterator lets loops over pairs_ erase
    // as they go.
    GiveBack(spareShapes_, std::move(it->second.shapes));
    return pairs_.erase(it);
}

// Leaves the shapes out: end hooks get no contact points, and DeliverBegin passes the shapes
// separately. The copy holds what the delivery needs if a hook erases the pair.
Physics2D::PairState Physics2D::Snapshot(const PairState& pair) {
    PairState copy;
    copy.first = pair.first;
    copy.second = pair.second;
    copy.trigger = pair.trigger;
    copy.touching = pair.touching;
    copy.announced = pair.announced;
    copy.beganStep = pair.beganStep;
    return copy;
}

void Physics2D::DispatchEvents() {
    // Swapped with a kept buffer, so that neither list gives its memory back each step.
    std::vector<PendingEvent>& events = dispatching_;
    events.clear();
    events.swap(events_);
    // Without an event no pair changed: pairs only begin, end or finish through events, and a
    // destroyed collider takes its pairs with it, so the sweep below would find nothing.
    if (events.empty()) return;
    // Events come in the order they were raised. A begin followed by an end in the same step gives
    // both hooks, since the begin is delivered whatever the present count is. Events raised by
    // hooks go to the emptied events_ and wait for the next call.
    for (const PendingEvent& event : events) {
        auto it = pairs_.find(event.key);
        if (it == pairs_.end()) continue;
        PairState& pair = it->second;
        const bool announced = pair.announced[0] || pair.announced[1];
        if (event.begin) {
            if (!announced) DeliverBegin(event.key);
            continue;
        }
        // A pair that ended and began again within the step never really parted.
        if (!announced || pair.touching > 0) continue;
        const PairState snapshot = Snapshot(pair);
        // Cleared before the hooks run: one that disables a collider reaches EndPairsOf, which
        // would otherwise deliver the same end twice.
        pair.announced = {false, false};
        DeliverEnd(snapshot);
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const PairState& p = it->second;
        const bool finished = p.touching == 0 && !p.announced[0] && !p.announced[1];
        it = (finished || !PairAlive(p)) ? ErasePair(it) : std::next(it);
    }
}

// Pairs are taken out before hooks run, because a hook may change pairs_ or call this again, which
// is also why the list is a local one. A pair whose begin was not delivered goes silently.
void Physics2D::EndPairsOf(Collider2D& collider) {
    std::vector<PairState> ended = TakeBuffer(spareEnded_);
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.first != &collider && it->first.second != &collider) {
            ++it;
            continue;
        }
        if (it->second.announced[0] || it->second.announced[1]) ended.push_back(Snapshot(it->second));
        it = ErasePair(it);
    }
    for (const PairState& pair : ended) DeliverEnd(pair);
    GiveBack(spareEnded_, std::move(ended));
}

bool Physics2D::PairAlive(const PairState& pair) const { return pair.first.get() && pair.second.get(); }

void Physics2D::DeliverBegin(const PairKey& key) {
    for (std::size_t side = 0; side < 2; ++side) {
        // Each side looks the pair up afresh: the first side's hooks may have ended it, and then
        // the second side hears neither the begin nor an end.
        auto it = pairs_.find(key);
        if (it == pairs_.end() || !PairAlive(it->second)) return;
        // Set before the hook runs, so that an end caused inside the hook is delivered to this
        // side.
        it->second.announced[side] = true;
        const PairState snapshot = Snapshot(it->second);
        Collider2D& receiver = side == 0 ? *snapshot.first.get() : *snapshot.second.get();
        Collider2D& other = side == 0 ? *snapshot.second.get() : *snapshot.first.get();
        // FillContact copies the shapes' points before the first hook runs, so the pointer is not
        // used after a hook has erased the pair.
        if (snapshot.trigger)
            DeliverTrigger(receiver, other, true, snapshot);
        else
            DeliverContact(receiver, other, true, snapshot, &it->second.shapes);
    }
}

void Physics2D::DeliverEnd(const PairState& pair) {
    for (std::size_t side = 0; side < 2; ++side) {
        if (!PairAlive(pair)) return;
        // A side that did not hear the begin does not hear the end.
        if (!pair.announced[side]) continue;
        Collider2D& receiver = side == 0 ? *pair.first.get() : *pair.second.get();
        Collider2D& other = side == 0 ? *pair.second.get() : *pair.first.get();
        if (pair.trigger)
            DeliverTrigger(receiver, other, false, pair);
        else
            DeliverContact(receiver, other, false, pair, nullptr);
    }
}

template <class Fn>
void Physics2D::CallReceivers(Collider2D& receiver, const PairState& pair, Fn&& fn) {
    // Hooks reach the behaviours on the collider's object and on its body's object; the second is
    // left out when both are the same, so that a behaviour is not called twice.
    std::array<GameObject*, 2> objects{&receiver.gameObject(), nullptr};
    if (Rigidbody2D* rb = receiver.attachedRigidbody(); rb && &rb->gameObject() != objects[0])
        objects[1] = &rb->gameObject();
    // Collected as Refs first, since a hook may add or destroy components while the others wait.
    std::vector<Ref<Behaviour>> behaviours = TakeBuffer(spareReceivers_);
    for (GameObject* object : objects) {
        if (!object || DestroyRequested(*object)) continue;
        for (const auto& component : object->components())
            if (Behaviour* b = Behaviour::From(component.get())) behaviours.emplace_back(b);
    }
    for (const Ref<Behaviour>& ref : behaviours) {
        // One hook may destroy a collider or disable a behaviour further down the list, so both
        // are checked again before each call.
        if (!PairAlive(pair)) break;
        Behaviour* b = ref.get();
        if (!b || b->destroyRequested() || !b->isActiveAndEnabled() || DestroyRequested(b->gameObject())) continue;
        runtime_.CallHook(*b, [&] { fn(*b); });
    }
    GiveBack(spareReceivers_, std::move(behaviours));
}

void Physics2D::DeliverTrigger(Collider2D& receiver, Collider2D& other, bool enter, const PairState& pair) {
    CallReceivers(receiver, pair, [&](Behaviour& b) {
        if (enter)
            b.OnTriggerEnter(other);
        else
            b.OnTriggerExit(other);
    });
}

void Physics2D::DeliverContact(Collider2D& receiver, Collider2D& other, bool begin, const PairState& pair,
                               const std::vector<ShapeContact>* shapes) {
    Contact2D contact;
    contact.contacts = TakeBuffer(sparePoints_);
    FillContact(contact, receiver, other, pair, begin ? shapes : nullptr);
    CallReceivers(receiver, pair, [&](Behaviour& b) {
        if (begin)
            b.OnContactBegin(contact);
        else
            b.OnContactEnd(contact);
    });
    GiveBack(sparePoints_, std::move(contact.contacts));
}

void Physics2D::FillContact(Contact2D& contact, Collider2D& receiver, Collider2D& other, const PairState& pair,
                            const std::vector<ShapeContact>* shapes) const {
    contact.collider = &other;
    contact.otherCollider = &receiver;
    contact.rigidbody = other.attachedRigidbody();
    if (!shapes) return;
    // Stored normals point from the pair's first collider to its second; the receiver wants the
    // one pointing from the other collider towards itself.
    const float towardsReceiver = pair.first.get() == &receiver ? -1.0f : 1.0f;
    for (const ShapeContact& shape : *shapes)
        for (int i = 0; i < shape.pointCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ContactPoint2D point;
            point.point = {shape.points[k].x, shape.points[k].y};
            point.normal = glm::vec2(shape.normal.x, shape.normal.y) * towardsReceiver;
            point.normalImpulse = shape.normalImpulses[k];
            point.tangentImpulse = shape.tangentImpulses[k];
            contact.contacts.push_back(point);
        }
    if (!shapes->empty()) {
        const b2Vec2 rel = shapes->front().relativeVelocity;
        // Stored as second minus first, while the receiver wants other minus itself, hence the
        // opposite sign. For a crate landing at 3 m/s on that floor the stored (0, -3) stays for
        // the floor and becomes (0, 3) for the crate.
        contact.relativeVelocity = glm::vec2(rel.x, rel.y) * -towardsReceiver;
    }
}

}  // namespace Tamberlo::Engine
