#include "engine/camera/ParallaxFollower.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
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
}

void ParallaxFollower::OnLateUpdate() {
    if (!target || !anchored_) return;
    const glm::vec3 targetPosition = target->transform().position();
    Transform& own = transform();
    const glm::vec3 current = own.position();
    glm::vec3 wanted = current;
    wanted.x = startX_ + (targetPosition.x - targetStartX_) * factor;
    wanted.y = startY_ + (targetPosition.y - targetStartY_) * verticalFactor;
    // A camera that stands still keeps its cached pose and that of everything it carries.
    if (wanted != current)
        own.SetPosition(wanted);
    if (Camera* camera = OwnCamera()) {
        camera->SetOrthographicSize(target->orthographicSize());
        camera->SetAspect(target->aspect());
    }
}

Camera* ParallaxFollower::OwnCamera() {
    return camera_.Get(gameObject());
}

}  // namespace Tamberlo::Engine
