/*
 * Builds a single Box2D polygon for a rectangle. The setters validate, store and then rebuild, so
 * a rejected value leaves the collider as it was; BuildShapes returns an empty string on success
 * or the reason no shape was added.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo::Engine {

void BoxCollider2D::SetSize(glm::vec2 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x <= 0.0f || size.y <= 0.0f)
        throw ArgumentOutOfRangeError("size");
    size_ = size;
    Rebuild();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) throw ArgumentOutOfRangeError("edgeRadius");
    edgeRadius_ = radius;
    Rebuild();
}

std::string BoxCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const {
    // The absolute value keeps the extents positive under a mirrored scale: size 1 x 1 at scale
    // (-2, 0.5) gives half extents (1, 0.25). The offset below keeps its sign, so it is mirrored.
    const glm::vec2 half = glm::abs(size_ * frame.scale) * 0.5f;
    if (half.x * 2.0f < b2_linearSlop || half.y * 2.0f < b2_linearSlop)
        return "size is below 0.005 m after scaling, too small to simulate";
    const glm::vec2 c = offset() * frame.scale;
    const b2Vec2 corners[4] = {frame.Place(c + glm::vec2(-half.x, -half.y)), frame.Place(c + glm::vec2(half.x, -half.y)),
                               frame.Place(c + glm::vec2(half.x, half.y)), frame.Place(c + glm::vec2(-half.x, half.y))};
    auto box = std::make_unique<b2PolygonShape>();
    box->Set(corners, 4);
    if (edgeRadius_ > 0.0f) box->m_radius = b2_polygonRadius + frame.ScaleRadius(edgeRadius_);
    shapes.push_back(std::move(box));
    return {};
}

}  // namespace Tamberlo::Engine
