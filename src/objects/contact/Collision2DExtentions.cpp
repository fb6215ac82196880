#include "objects/contact/Collision2DExtentions.h"

#include "engine/physics/Contact2D.h"

namespace Tamberlo {

float Collision2DExtentions::GetImpactForce(const Engine::Contact2D& collision, float fixedDeltaTime) {
    // Also rejects NaN: a force read from a broken clock would poison every hit-point tally it reaches.
    if (!(fixedDeltaTime > 0.0f))
        return 0.0f;
    float impulse = 0.0f;
    for (const Engine::ContactPoint2D& point : collision.contacts) impulse += point.normalImpulse;
    return impulse / fixedDeltaTime;
}

}  // namespace Tamberlo
