#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Tamberlo::Engine {

class GameObject;
class PoseObserver;

/// Position, rotation and scale of a game object relative to its parent, and its place in the hierarchy.
/// Every GameObject owns exactly one Transform; it is not in the component list.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    /// Lets go of the observers still watching.
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform belongs to.
    GameObject& gameObject() const { return *owner_; }

    /// Position relative to the parent, in world units.
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        Invalidate();
    }
    /// Rotation relative to the parent.
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat r) {
        localRotation_ = r;
        Invalidate();
    }
    /// Scale relative to the parent.
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) {
        localScale_ = s;
        Invalidate();
    }
    /// Local rotation as Euler angles in degrees (x, y, z), each in 0..360.
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    /// The angle about Z of the local rotation, in degrees, 0..360: exactly localEulerAngles().z
    /// without the two other angles a side view never turns through.
    float localAngleZ() const;

    /// World position.
    glm::vec3 position() const;
    void SetPosition(glm::vec3 p);
    /// World rotation.
    glm::quat rotation() const;
    void SetRotation(glm::quat r);
    /// Sets the world position and rotation at once, with the very results of SetPosition(position)
    /// followed by SetRotation(rotation) but a single walk marking the subtree out of date.
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    /// World rotation as Euler angles in degrees, each in 0..360.
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    /// The 2D angle about Z of the world rotation, in degrees, 0..360.
    float angleZ() const { return AngleZOf(rotation()); }
    /// The 2D angle about Z of any rotation, in degrees, 0..360: exactly what angleZ() gives for a
    /// transform whose world rotation it is, for readers that keep a rotation and need its angle later.
    static float AngleZOf(glm::quat rotation);
    /// World scale (product of the scales up the chain).
    glm::vec3 lossyScale() const;

    /// Local-to-world matrix.
    glm::mat4 localToWorldMatrix() const;
    /// World-to-local matrix (kept until the world pose changes, so repeated world-to-local
    /// conversions under a transform that stays put invert it once).
    glm::mat4 worldToLocalMatrix() const;
    /// Local point to world space.
    glm::vec3 TransformPoint(glm::vec3 localPoint) const;
    /// World point to local space.
    glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
    /// Local direction to world space (rotation only).
    glm::vec3 TransformDirection(glm::vec3 localDirection) const;
    /// World direction to local space (rotation only).
    glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;
    /// Moves by a delta in world space.
    void Translate(glm::vec3 worldDelta) { SetPosition(position() + worldDelta); }
    /// Turns about Z by degrees in world space.
    void RotateZ(float degrees);

    /// The parent, or null at the scene root.
    Transform* parent() const { return parent_; }
    /// Re-parents (null: scene root); with keepWorld the world pose is preserved.
    /// Moving under an object of another scene moves the subtree into that scene.
    void SetParent(Transform* newParent, bool keepWorld = true);
    /// The direct children in sibling order.
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child at a sibling index; null when out of range.
    Transform* GetChild(int index) const;
    /// Index among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Descendant by a slash-separated path of names relative to this transform ("Fixed/SETS/Ramp"),
    /// inactive objects included; null when any step is missing.
    Transform* Find(std::string_view path) const;
    /// True when this is other or below it.
    bool IsChildOf(const Transform& other) const;
    /// The topmost ancestor (this when at the root).
    Transform& root();
    /// Changes whenever the world pose may have changed (this transform or an ancestor moved) after
    /// it was last brought up to date by rotation() or a matrix read: a reader that reads one of
    /// those and keeps this number can skip the pose while the number stays.
    std::uint64_t poseVersion() const { return poseVersion_; }
    /// Starts telling observer when this world pose goes out of date; an observer watches one
    /// transform at a time, so one watching another transform moves here.
    void AddPoseObserver(PoseObserver& observer);
    /// Stops telling observer (nothing when it does not watch this transform).
    void RemovePoseObserver(PoseObserver& observer);

private:
    friend class GameObject;
    friend class Scene;
    friend class Runtime;
    /// Marks the world pose of this transform and of everything below it as out of date. A transform
    /// whose pose is out of date has every descendant out of date too, so the walk stops there.
    void Invalidate() {
        // A child's kept position is read through its parent's world matrix, so while that matrix
        // is out of date no child below can hold a kept position: the walk may still stop here.
        positionDirty_ = true;
        if (!worldDirty_ || !rotationDirty_)
            InvalidateSubtree();
    }
    void InvalidateSubtree();
    /// Brings the cached world matrix and rotation up to date (parents first).
    void UpdateWorld() const;
    /// Brings only the cached world rotation up to date (parents first): angle reads need no matrix.
    void UpdateRotation() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};  ///< position() as last worked out under a parent
    mutable bool worldDirty_ = true;
    mutable bool positionDirty_ = true;  ///< worldPosition_ is out of date
    mutable bool rotationDirty_ = true;
    // Only ever cleared right after world_ is brought up to date, and set again with worldDirty_,
    // so a clear flag implies a current world_ and a change that will reach InvalidateSubtree.
    mutable bool inverseDirty_ = true;
    std::uint64_t poseVersion_ = 0;
    PoseObserver* observers_ = nullptr;  // singly linked through PoseObserver::nextObserver_
};

}  // namespace Tamberlo::Engine
