/*
 * Checks a circle's radius and turns it into one Box2D circle, sized and placed by the frame that
 * Physics2D passes in.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo::Engine {

void CircleCollider2D::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius <= 0.0f) throw ArgumentOutOfRangeError("radius");
    radius_ = radius;
    Rebuild();
}

std::string CircleCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const {
    // Radius 0.5 under scale (2, -3) gives 1.5; 0.004 unscaled is refused by the check below.
    const float r = frame.ScaleRadius(radius_);
    if (r < b2_linearSlop) return "radius is below 0.005 m after scaling, too small to simulate";
    auto circle = std::make_unique<b2CircleShape>();
    circle->m_p = frame.Apply(offset());
    circle->m_radius = r;
    shapes.push_back(std::move(circle));
    return {};
}

}  // namespace Tamberlo::Engine
