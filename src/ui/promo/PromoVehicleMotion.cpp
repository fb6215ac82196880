/*
 * Poses wheels, body and the whole vehicle each frame. The wheel angle is accumulated, while the
 * body and the surge are computed from total elapsed time around the places stored in OnStart.
 */
#include "ui/promo/PromoVehicleMotion.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tamberlo {

void PromoVehicleMotion::OnStart() {
    baseX_ = gameObject().transform().localPosition().x;
    if (body) bodyBaseY_ = body->localPosition().y;
}

void PromoVehicleMotion::OnUpdate() {
    const float dt = time().deltaTime();
    elapsed_ += dt;
    // With the defaults, 6 / 0.4 is 15 radians or about 859 degrees per second, so a 0.02 s frame
    // turns the wheels about 17 degrees. The check avoids a division by zero, and fmod keeps the
    // angle from growing without limit.
    if (wheelRadius > 0.0f) {
        // Rolling to the right turns the wheels clockwise, which is a falling angle.
        wheelAngle_ = std::fmod(wheelAngle_ - glm::degrees(groundSpeed / wheelRadius) * dt, 360.0f);
    }
    for (Engine::Transform* wheel : wheels)
        if (wheel) wheel->SetLocalEulerAngles({0.0f, 0.0f, wheelAngle_});

    const float phase = glm::two_pi<float>() * bobRate * elapsed_;
    if (body) {
        glm::vec3 position = body->localPosition();
        position.y = bodyBaseY_ + bobHeight * std::sin(phase);
        body->SetLocalPosition(position);
        // Half the phase makes the tilt swing at half the bob rate, 1.3 cycles per second by
        // default, and the 0.7 radian offset keeps it from starting level.
        body->SetLocalEulerAngles({0.0f, 0.0f, tiltDegrees * std::sin(phase * 0.5f + 0.7f)});
    }
    // Without a surge, x is left untouched for others to set. With a period of 4 s, the vehicle is
    // at its full distance after 1 s and back at its base after 2 s.
    if (surgeDistance != 0.0f && surgePeriod > 0.0f) {
        Engine::Transform& transform = gameObject().transform();
        glm::vec3 position = transform.localPosition();
        position.x = baseX_ + surgeDistance * std::sin(glm::two_pi<float>() * elapsed_ / surgePeriod);
        transform.SetLocalPosition(position);
    }
}

}  // namespace Tamberlo
