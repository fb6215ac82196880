/*
 * Builds a capsule as two discs joined by a box, or as one disc when there is no straight part.
 * Size and direction are stored first and the shapes rebuilt from them, with sizes scaled before
 * the radius is derived so the ends stay round under uneven scale.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo::Engine {

void CapsuleCollider2D::SetSize(glm::vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0.0f || size.y <= 0.0f)
        throw ArgumentOutOfRangeError("size");
    size_ = size;
    Rebuild();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
    direction_ = direction;
    Rebuild();
}

std::string CapsuleCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const {
    const glm::vec2 s = glm::abs(size_ * frame.scale);
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    // The default 0.5 x 1 upright capsule gives radius 0.25 and half segment 0.25. Turned
    // horizontal, its radius is 0.5 and the segment would be -0.25, so it is clamped to 0 and one
    // disc remains.
    const float radius = (vertical ? s.x : s.y) * 0.5f;
    const float halfSegment = std::max(0.0f, (vertical ? s.y : s.x) * 0.5f - radius);
    if (radius < b2_linearSlop) return "size is below 0.005 m after scaling, too small to simulate";
    const glm::vec2 c = offset() * frame.scale;
    const glm::vec2 axis = vertical ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 0.0f);

    const auto disc = [&](glm::vec2 centre) {
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_p = frame.Place(centre);
        circle->m_radius = radius;
        shapes.push_back(std::move(circle));
    };
    if (halfSegment < b2_linearSlop) {
        disc(c);
        return {};
    }
    disc(c + axis * halfSegment);
    disc(c - axis * halfSegment);
    // Box2D pads polygons by a skin; narrowing the box by it keeps its flanks flush with the discs.
    const float side = std::max(radius - b2_polygonRadius, b2_linearSlop);
    // The box reaches just to the disc centres, as the discs supply the rounded ends beyond them.
    const glm::vec2 half = vertical ? glm::vec2(side, halfSegment) : glm::vec2(halfSegment, side);
    const b2Vec2 corners[4] = {frame.Place(c + glm::vec2(-half.x, -half.y)), frame.Place(c + glm::vec2(half.x, -half.y)),
                               frame.Place(c + glm::vec2(half.x, half.y)), frame.Place(c + glm::vec2(-half.x, half.y))};
    auto box = std::make_unique<b2PolygonShape>();
    box->Set(corners, 4);
    shapes.push_back(std::move(box));
    return {};
}

}  // namespace Tamberlo::Engine
