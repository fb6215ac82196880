#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/PoseObserver.h"
#include "engine/physics/Bounds2D.h"

namespace Tamberlo::Engine {

class Physics2D;
class Rigidbody2D;
class PhysicsMaterial2D;

/// Base of the 2D colliders. While live, a collider's shapes belong to the nearest live
/// Rigidbody2D on its object or above it (placed by the collider's pose relative to that body);
/// with no such body the collider is static and follows its own transform, moved at each step
/// when its transform moved. The transform's scale applies when the shapes are built (on enable
/// and when a shape property changes). The shapes take the object's layer, read again every step.
/// A shape that cannot be built (too small, degenerate points) is logged as an error naming the
/// collider and its object, and the collider then has no shapes.
class Collider2D : public Behaviour, private PoseObserver {
public:
    /// Drops the collider from the world, silently (no hooks run from a destructor).
    ~Collider2D() override;

    /// True for a trigger: it reports enter / exit and does not push anything.
    bool isTrigger() const { return isTrigger_; }
    /// Switching ends the collider's current contacts (their end hooks run) and rebuilds it.
    void SetIsTrigger(bool trigger);
    /// Shift of the shape in the object's local space, in unscaled local units.
    glm::vec2 offset() const { return offset_; }
    /// Moves the shape (local units) and rebuilds it; running contacts continue.
    void SetOffset(glm::vec2 offset);
    /// Friction and bounciness; null uses PhysicsMaterial2D's defaults (friction 0.4, no bounce).
    PhysicsMaterial2D* sharedMaterial() const { return sharedMaterial_; }
    /// Applies at once, to running contacts too; the asset must outlive the collider.
    void SetSharedMaterial(PhysicsMaterial2D* material);
    /// Mass per area, kg/m² (1 by default); ignored by a body whose mass was set explicitly.
    float density() const { return density_; }
    /// Throws ArgumentOutOfRangeError("density") for a negative or non-finite value.
    void SetDensity(float density);

    /// The body the shapes are attached to, null while the collider is static or not live.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    /// World-space box around the shapes; a zero-size box at the transform's position when none.
    Bounds2D bounds() const;
    /// True when the world point lies inside one of the shapes.
    bool OverlapPoint(glm::vec2 point) const;
    /// Number of physics shapes built (0 while not live or when the shape was rejected).
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }

    /// Builds the shapes on the nearest live body above, or on an own static body.
    void OnEnable() override;
    /// Ends the collider's contacts and triggers (their hooks run now), then drops its shapes.
    void OnDisable() override;

protected:
    /// Maps points of the collider's local space to its body's frame.
    struct ShapeFrame {
        glm::vec2 scale{1.0f};        ///< the transform's world scale (x, y)
        glm::vec2 translation{0.0f};  ///< the collider's origin in the body's frame, metres

        /// The collider's rotation in the body's frame, radians.
        float angle() const { return angle_; }
        /// Sets the rotation (radians); its cosine and sine are worked out here once for every point.
        void SetAngle(float radians);
        /// A local point (unscaled) in the body's frame.
        b2Vec2 Apply(glm::vec2 local) const { return Place(local * scale); }
        /// An already scaled local point in the body's frame.
        b2Vec2 Place(glm::vec2 scaled) const;
        /// True when the scale mirrors the shape (flips its winding).
        bool Mirrored() const { return scale.x * scale.y < 0.0f; }
        /// A length scaled the way circles are: by the larger of |scale.x| and |scale.y|.
        float ScaleRadius(float r) const;

    private:
        float angle_ = 0.0f;
        float cos_ = 1.0f;  // std::cos(angle_)
        float sin_ = 0.0f;  // std::sin(angle_)
    };

    /// Appends the collider's shapes in the body's frame; returns why it cannot, or "" on success.
    virtual std::string BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const = 0;
    /// The class name used in messages ("BoxCollider2D").
    virtual const char* TypeName() const = 0;
    /// Brings the one built shape up to date in place after a change that leaves its geometry as it
    /// is; false when the shape has to be built again. The frame is the collider's own static body's.
    virtual bool Refit(const ShapeFrame& frame, b2Shape& shape) const;
    /// Rebuilds the shapes after a shape property changed (does nothing while not live).
    void Rebuild();
    /// Like Rebuild, but keeps the shape (and so the contacts touching it) where Refit can.
    void RefitOrRebuild();

private:
    friend class Physics2D;
    friend class Rigidbody2D;

    /// Its own static body follows the transform: queues it for the next sync.
    void OnPoseInvalidated(Transform& transform) override;

    bool isTrigger_ = false;
    glm::vec2 offset_{0.0f};
    PhysicsMaterial2D* sharedMaterial_ = nullptr;
    float density_ = 1.0f;

    Physics2D* physics_ = nullptr;    // the world that knows this collider (kept after OnDisable)
    bool live_ = false;               // between OnEnable and OnDisable: has (or tried to build) shapes
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* body_ = nullptr;          // the body the fixtures live on
    bool ownsBody_ = false;           // body_ is this collider's own static body
    std::vector<b2Fixture*> fixtures_;
    int layer_ = 0;
    std::uint64_t serial_ = 0;  // order among the colliders of the world, 0 until first needed
    std::uint64_t registration_ = 0;  // order in which the world came to know it
    bool moveQueued_ = false;         // in the world's list of moved own bodies
    static constexpr std::uint64_t kNoPoseVersion = ~std::uint64_t{0};
    glm::vec2 seenPosition_{0.0f};    // transform pose last matched to the own static body
    float seenAngle_ = 0.0f;
    std::uint64_t seenPoseVersion_ = kNoPoseVersion;  // the transform's pose version when seen matched it
};

}  // namespace Tamberlo::Engine
