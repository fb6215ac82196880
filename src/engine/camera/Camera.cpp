/*
 * Converts points between the world and the camera's viewport, and guards the numbers those
 * conversions divide by. Both directions take the visible half height from HalfHeightAt and widen
 * it by the aspect, so they undo each other for one pose and projection. The setters drop bad
 * values and keep the previous ones.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Tamberlo::Engine {

Camera* Camera::Main(Runtime& runtime) {
    for (Camera* camera : runtime.BehavioursOfType<Camera>())
        if (camera->live() && camera->gameObject().CompareTag("MainCamera"))
            return camera;
    return nullptr;
}

void Camera::SetOrthographicSize(float size) {
    if (std::isfinite(size) && size >= kMinimumOrthographicSize)
        orthographicSize_ = size;
}

void Camera::SetAspect(float aspect) {
    if (std::isfinite(aspect) && aspect > 0.0f)
        aspect_ = aspect;
}

void Camera::SetFieldOfView(float degrees) {
    // The limits keep the half angle below 90 degrees, where the tangent in HalfHeightAt would
    // blow up.
    if (std::isfinite(degrees))
        fieldOfView_ = std::clamp(degrees, kMinimumFieldOfView, kMaximumFieldOfView);
}

float Camera::HalfHeightAt(float distance) const {
    if (orthographic_)
        return orthographicSize_;
    // Half the angle spans half the height: 60 degrees at distance 10 gives 10 × tan(30°), about
    // 5.77.
    return distance * std::tan(glm::radians(fieldOfView_) * 0.5f);
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const float halfHeight = HalfHeightAt(viewport.z);
    const float halfWidth = halfHeight * aspect_;
    const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * halfWidth, (viewport.y * 2.0f - 1.0f) * halfHeight,
                          viewport.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const Transform& t = transform();
    const glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    const float halfHeight = HalfHeightAt(local.z);
    const float halfWidth = halfHeight * aspect_;
    // In perspective the view shrinks to a point at depth 0; the centre is returned instead of
    // dividing by zero.
    if (halfHeight == 0.0f)
        return {0.5f, 0.5f, local.z};
    return {local.x / halfWidth * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
}

}  // namespace Tamberlo::Engine
