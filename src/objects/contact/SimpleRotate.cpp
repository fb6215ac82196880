/*
 * Turns an object by an angle proportional to the frame's game time, so its speed does not depend
 * on the frame rate.
 */
#include "objects/contact/SimpleRotate.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tamberlo {

void SimpleRotate::TurnClockwise(Engine::Transform& transform, float degrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, -1.0f));
    // Normalising keeps rounding errors from building up over many small turns.
    transform.SetLocalRotation(glm::normalize(transform.localRotation() * turn));
}

void SimpleRotate::OnUpdate() { TurnClockwise(transform(), rotateSpeed * time().deltaTime()); }

}  // namespace Tamberlo
