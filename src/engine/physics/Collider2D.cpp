/*
 * Keeps a collider's settings and hands the work on the Box2D world to Physics2D. Setters store
 * the new value, then either patch the live fixtures (material, density) or ask for a rebuild,
 * which does nothing while the collider is not live. OnEnable makes Physics2D register the
 * collider and build its shapes; OnDisable removes the shapes but leaves physics_ set, so the
 * destructor can still have the world forget it. Pose changes are queued for the next sync rather
 * than applied at once.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo::Engine {

void Collider2D::ShapeFrame::SetAngle(float radians) {
    angle_ = radians;
    cos_ = std::cos(radians);
    sin_ = std::sin(radians);
}

b2Vec2 Collider2D::ShapeFrame::Place(glm::vec2 scaled) const {
    // Rotates, then shifts: at 90 degrees with translation (1, 0), the point (2, 0) lands on (1,
    // 2).
    return {translation.x + cos_ * scaled.x - sin_ * scaled.y, translation.y + sin_ * scaled.x + cos_ * scaled.y};
}

float Collider2D::ShapeFrame::ScaleRadius(float r) const {
    return r * std::max(std::abs(scale.x), std::abs(scale.y));
}

Collider2D::~Collider2D() {
    if (physics_) physics_->ForgetCollider(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    // A pair fixes its trigger kind when it is created, so a pair that outlived the switch would
    // go on reporting the old kind.
    if (physics_ && live_) physics_->EndPairsOf(*this);
    isTrigger_ = trigger;
    Rebuild();
}

void Collider2D::SetOffset(glm::vec2 offset) {
    offset_ = offset;
    Rebuild();
}

void Collider2D::SetSharedMaterial(PhysicsMaterial2D* material) {
    sharedMaterial_ = material;
    const PhysicsMaterial2D defaults;
    const PhysicsMaterial2D& m = material ? *material : defaults;
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(m.friction);
        f->SetRestitution(m.bounciness);
    }
    if (!body_) return;
    // Contacts mix the two surfaces' values when they begin; refresh those already running.
    for (b2ContactEdge* edge = body_->GetContactList(); edge; edge = edge->next) {
        b2Contact* contact = edge->contact;
        const bool mine = std::find(fixtures_.begin(), fixtures_.end(), contact->GetFixtureA()) != fixtures_.end() ||
                          std::find(fixtures_.begin(), fixtures_.end(), contact->GetFixtureB()) != fixtures_.end();
        if (!mine) continue;
        contact->ResetFriction();
        contact->ResetRestitution();
    }
}

void Collider2D::SetDensity(float density) {
    if (!std::isfinite(density) || density < 0.0f) throw ArgumentOutOfRangeError("density");
    density_ = density;
    for (b2Fixture* f : fixtures_) f->SetDensity(density);
    // Box2D's SetDensity does not recompute the body's mass, so the body has to apply it again.
    if (rigidbody_) rigidbody_->ApplyMass();
}

Bounds2D Collider2D::bounds() const {
    // A live collider whose shapes were refused has a body but no fixtures and also ends here.
    if (fixtures_.empty() || !body_) {
        const glm::vec3 p = transform().position();
        return {{p.x, p.y}, {p.x, p.y}};
    }
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    // Seeds the box with the first part; combining with the zeroed box would stretch the bounds to
    // the world origin.
    bool first = true;
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* shape = f->GetShape();
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2AABB part;
            shape->ComputeAABB(&part, body_->GetTransform(), child);
            if (first) {
                box = part;
                first = false;
            } else {
                box.Combine(part);
            }
        }
    }
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

bool Collider2D::OverlapPoint(glm::vec2 point) const {
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint({point.x, point.y})) return true;
    return false;
}

void Collider2D::OnEnable() { Physics2D::Of(runtime()).AddCollider(*this); }

void Collider2D::OnDisable() {
    if (physics_) physics_->RemoveCollider(*this);
}

void Collider2D::OnPoseInvalidated(Transform&) {
    if (physics_)
        physics_->QueueMoved(*this);
}

void Collider2D::Rebuild() {
    if (physics_ && live_) physics_->RebuildCollider(*this);
}

bool Collider2D::Refit(const ShapeFrame&, b2Shape&) const { return false; }

void Collider2D::RefitOrRebuild() {
    if (physics_ && live_) physics_->RefitCollider(*this);
}

}  // namespace Tamberlo::Engine
