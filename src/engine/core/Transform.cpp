/*
 * Keeps a local position, rotation and scale per object and derives world values from them only
 * when asked. Setters change the local values and then call Invalidate; InvalidateSubtree marks
 * the cached world matrix, position, rotation and inverse as out of date, tells the pose observers
 * and goes on to the children. Getters rebuild what is marked, parents first, so many writes
 * between two reads cost one rebuild. SetParent also keeps the sibling lists, the owning scene and
 * the active state in step with the new place in the tree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PoseObserver.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Tamberlo::Engine {

namespace {
// Rounding leaves angles that are really 0 just below 360; they read as 0.
constexpr float kFullTurnSnapDegrees = 1e-4f;

// Brings an angle into 0 up to 360: -90 gives 270 and 725 gives 5. A tiny negative such as
// -0.00001 would end just under 360 and snaps to 0; the test for 0 also turns the negative zero
// that fmod gives for -360 into a plain 0.
float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    if (wrapped >= 360.0f - kFullTurnSnapDegrees || wrapped == 0.0f)
        wrapped = 0.0f;
    return wrapped;
}

glm::vec3 EulerDegrees(glm::quat q) {
    glm::vec3 d = glm::degrees(glm::eulerAngles(q));
    return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

glm::quat FromEulerDegrees(glm::vec3 degrees) {
    return glm::quat(glm::radians(degrees));
}

// A zero divisor returns the dividend unchanged, so a parent flattened on one axis does not put an
// infinity into the child's scale.
float SafeDivide(float a, float b) {
    return b == 0.0f ? a : a / b;
}

// Matches one path segment per level. Siblings may share a name, so a match whose subtree lacks
// the rest is passed over: for "A/B" with two children called A, the second is tried when the
// first has no B. An empty segment, as in "", "/A" or "A/", finds nothing.
Transform* FindBelow(const Transform& from, std::string_view path) {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (head.empty())
        return nullptr;
    for (Transform* child : from.children()) {
        if (child->gameObject().name() != head)
            continue;
        if (slash == std::string_view::npos)
            return child;
        if (Transform* found = FindBelow(*child, rest))
            return found;
    }
    return nullptr;
}
}  // namespace

glm::vec3 Transform::localEulerAngles() const {
    return EulerDegrees(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = FromEulerDegrees(degrees);
    Invalidate();
}

// Observers are not owned, only linked. Clearing their back pointers keeps them from reaching for
// a dead transform later; the next link is read first because it is cleared too.
Transform::~Transform() {
    for (PoseObserver* o = observers_; o;) {
        PoseObserver* next = o->nextObserver_;
        o->watched_ = nullptr;
        o->nextObserver_ = nullptr;
        o = next;
    }
}

// The list runs through the observers themselves, so each can watch one transform at a time and is
// taken off its former one first. New observers go to the front and are told first.
void Transform::AddPoseObserver(PoseObserver& observer) {
    if (observer.watched_ == this)
        return;
    if (observer.watched_)
        observer.watched_->RemovePoseObserver(observer);
    observer.watched_ = this;
    observer.nextObserver_ = observers_;
    observers_ = &observer;
}

void Transform::RemovePoseObserver(PoseObserver& observer) {
    if (observer.watched_ != this)
        return;
    // Walks the links rather than the observers, so removing the first one needs no special case.
    for (PoseObserver** link = &observers_; *link; link = &(*link)->nextObserver_)
        if (*link == &observer) {
            *link = observer.nextObserver_;
            break;
        }
    observer.watched_ = nullptr;
    observer.nextObserver_ = nullptr;
}

// The flags are set before the observers are told, so one that reads the pose at once gets new
// values. The next link is read after each callback, so a callback must leave this list as it is.
void Transform::InvalidateSubtree() {
    worldDirty_ = true;
    positionDirty_ = true;
    rotationDirty_ = true;
    inverseDirty_ = true;
    ++poseVersion_;
    for (PoseObserver* o = observers_; o; o = o->nextObserver_) o->OnPoseInvalidated(*this);
    for (Transform* child : children_) child->Invalidate();
}

// Rebuilds matrix and rotation together, after the parent. The early return does not look at the
// parent, so it relies on invalidation having reached the descendants of whatever moved.
void Transform::UpdateWorld() const {
    if (!worldDirty_)
        return;
    // Scale applies first, then rotation, then translation. Under a parent at (10, 0, 0) turned 90
    // degrees about Z, a child at local (1, 0, 0) ends up at (10, 1, 0).
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
    rotationDirty_ = false;
}

// Follows rotations only and builds no matrices. worldDirty_ stays set, so a later UpdateWorld
// still does its full work.
void Transform::UpdateRotation() const {
    if (!rotationDirty_)
        return;
    if (parent_) {
        parent_->UpdateRotation();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        worldRotation_ = localRotation_;
    }
    rotationDirty_ = false;
}

glm::vec3 Transform::position() const {
    if (!parent_)
        return localPosition_;
    if (!positionDirty_)
        return worldPosition_;
    // A transform's own rotation and scale cannot move its origin, so the parent's matrix is
    // enough and this one's can stay out of date.
    parent_->UpdateWorld();
    worldPosition_ = glm::vec3(parent_->world_ * glm::vec4(localPosition_, 1.0f));
    positionDirty_ = false;
    return worldPosition_;
}

void Transform::SetPosition(glm::vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Invalidate();
}

glm::quat Transform::rotation() const {
    UpdateRotation();
    return worldRotation_;
}

void Transform::SetRotation(glm::quat r) {
    // Takes the parent's share out of the wanted rotation: 90 degrees about Z under a parent at 30
    // stores 60. Normalizing stops rounding from building up over repeated writes.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : r;
    Invalidate();
}

// Gives the result of SetPosition followed by SetRotation with a single invalidation of the
// subtree. UpdateWorld also refreshes the parent's worldRotation_, which is why it can be read
// directly below.
void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    if (parent_) {
        // The parent's pose does not depend on this one, so reading it before or after marking
        // this subtree out of date gives the same numbers.
        const Transform& parent = *parent_;
        parent.UpdateWorld();
        if (parent.inverseDirty_) {
            parent.inverseWorld_ = glm::inverse(parent.world_);
            parent.inverseDirty_ = false;
        }
        localPosition_ = glm::vec3(parent.inverseWorld_ * glm::vec4(position, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(parent.worldRotation_) * rotation);
    } else {
        localPosition_ = position;
        localRotation_ = rotation;
    }
    Invalidate();
}

glm::vec3 Transform::eulerAngles() const {
    return EulerDegrees(rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(FromEulerDegrees(degrees));
}

// Equals the z of localEulerAngles() without working out the other two angles.
float Transform::localAngleZ() const {
    return WrapDegrees(glm::degrees(glm::roll(localRotation())));
}

float Transform::AngleZOf(glm::quat rotation) {
    return WrapDegrees(glm::degrees(glm::roll(rotation)));
}

// Multiplies scales axis by axis up the chain and ignores rotation; it is not cached, so the cost
// grows with depth.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    UpdateWorld();
    // The inverse has its own flag because few reads need it; it must be taken after UpdateWorld,
    // from the fresh matrix.
    if (inverseDirty_) {
        inverseWorld_ = glm::inverse(world_);
        inverseDirty_ = false;
    }
    return inverseWorld_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

// Applies rotation only, so length is kept. For an unrotated transform at (10, 0, 0), direction
// (1, 0, 0) stays as it is, while TransformPoint gives (11, 0, 0).
glm::vec3 Transform::TransformDirection(glm::vec3 localDirection) const {
    return rotation() * localDirection;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(rotation()) * worldDirection;
}

void Transform::RotateZ(float degrees) {
    // The new turn is multiplied on the left, so it goes about the world's Z axis and not the
    // object's own.
    SetRotation(
        glm::normalize(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)) * rotation()));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
    if (newParent == parent_)
        return;
    GameObject& object = *owner_;
    // An object whose destruction has begun stays in the subtree that is being freed.
    if (object.destroying_)
        return;
    // IsChildOf also counts the transform itself, so this one test stops both self-parenting and
    // loops, on which the walks up the parents would never end.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot put '" + object.name() + "' under '" + newParent->gameObject().name() +
                   "': it is the object itself or one of its descendants");
        return;
    }
    // Everything that depends on the old parent is read before the links change.
    const bool wasActive = object.activeInHierarchy();
    const bool wasReady = object.HooksReady();
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        object.scene_->RemoveRoot(*this);
    }
    parent_ = newParent;
    Invalidate();
    object.runtime().MarkHierarchyChanged();
    if (newParent) {
        Scene& target = newParent->owner_->scene();
        if (&target != object.scene_)
            Runtime::MoveSubtreeToScene(object, target);
        newParent->children_.push_back(this);
    } else {
        // The largest index is clamped by InsertRoot, which appends. The object stays in the scene
        // it was in.
        object.scene_->InsertRoot(*this, static_cast<std::size_t>(-1));
    }

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Position and rotation are converted by the setters, scale by division: world scale 6
        // under a parent scale of 3 becomes local 2. Without keepWorld the local values stay, and
        // the object moves with its new parent.
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)};
        Invalidate();
    }

    // Left until last, so that hooks see the finished hierarchy and pose.
    if (wasActive != object.activeInHierarchy() || wasReady != object.HooksReady())
        object.runtime().RefreshSubtree(object);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // Roots have no parent to list them, so their order lives in the scene's roots_.
    const auto& siblings = parent_ ? parent_->children_ : owner_->scene_->roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : owner_->scene_->roots_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end())
        return;
    siblings.erase(it);
    // Clamped after the removal, so the index is the final position: moving A to 2 in A, B, C, D
    // gives B, C, A, D. Negative values mean first, too large ones last.
    const int last = static_cast<int>(siblings.size());
    const int clamped = std::clamp(index, 0, last);
    siblings.insert(siblings.begin() + clamped, this);
    owner_->runtime().MarkHierarchyChanged();
}

void Transform::SetAsLastSibling() {
    const auto& siblings = parent_ ? parent_->children_ : owner_->scene_->roots_;
    SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}

Transform* Transform::Find(std::string_view path) const {
    return FindBelow(*this, path);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other)
            return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

}  // namespace Tamberlo::Engine
