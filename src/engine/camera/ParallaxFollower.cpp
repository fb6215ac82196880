#include "engine/camera/ParallaxFollower.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SameBits.h"
#include "engine/core/Transform.h"

namespace Tamberlo::Engine {

void ParallaxFollower::OnStart() {
    if (!target) return;
    const glm::vec3 targetPosition = target->transform().position();
    const glm::vec3 own = transform().position();
    targetStartX_ = targetPosition.x;
    targetStartY_ = targetPosition.y;
    startX_ = own.x;
    startY_ = own.y;
    anchored_ = true;
    followed_.valid = false;
}

bool ParallaxFollower::SameAsFollowed(const glm::vec3& targetPosition, const Transform& own) const {
    const Followed& last = followed_;
    if (!last.valid || last.target != target || !SameBits(last.factor, factor) ||
        !SameBits(last.verticalFactor, verticalFactor) || !SameBits(last.targetPosition, targetPosition))
        return false;
    const Transform* parent = own.parent();
    if (parent != last.parent || !SameBits(own.localPosition(), last.localPosition))
        return false;
    return !parent || (last.parentObject.get() && parent->poseVersion() == last.parentPoseVersion);
}

void ParallaxFollower::Remember(const glm::vec3& targetPosition, const Transform& own) {
    Followed& last = followed_;
    last.target = target;
    last.targetPosition = targetPosition;
    last.factor = factor;
    last.verticalFactor = verticalFactor;
    // A handle is taken only for a parent not held yet: taking one every frame costs more than the
    // rest of a follow.
    const Transform* parent = own.parent();
    if (parent != last.parent || (parent && !last.parentObject.get())) {
        last.parent = parent;
        last.parentObject = parent ? &parent->gameObject() : nullptr;
    }
    last.parentPoseVersion = parent ? parent->poseVersion() : 0;
    last.localPosition = own.localPosition();
    last.valid = true;
}

void ParallaxFollower::OnLateUpdate() {
    if (!target || !anchored_) return;
    const glm::vec3 targetPosition = target->transform().position();
    Transform& own = transform();
    if (!SameAsFollowed(targetPosition, own)) {
        // Reading the world position brings the parent's pose up to date, so from here on its pose
        // version moves with any change above the layer.
        const glm::vec3 current = own.position();
        glm::vec3 wanted = current;
        wanted.x = startX_ + (targetPosition.x - targetStartX_) * factor;
        wanted.y = startY_ + (targetPosition.y - targetStartY_) * verticalFactor;
        // A camera that stands still keeps its cached pose and that of everything it carries.
        if (wanted != current)
            own.SetPosition(wanted);
        Remember(targetPosition, own);
    }
    if (Camera* camera = OwnCamera()) {
        const float size = target->orthographicSize();
        if (!SameBits(camera->orthographicSize(), size))
            camera->SetOrthographicSize(size);
        const float aspect = target->aspect();
        if (!SameBits(camera->aspect(), aspect))
            camera->SetAspect(aspect);
    }
}

Camera* ParallaxFollower::OwnCamera() {
    return camera_.Get(gameObject());
}

}  // namespace Tamberlo::Engine
