/*
 * Turns a polygon outline into Box2D shapes. Each point is offset and put through the shape frame,
 * the result is split into convex pieces, and pieces too small to simulate are dropped. Failure
 * comes back as a message, success as an empty string.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <cmath>
#include <stdexcept>

#include "engine/physics/ConvexPartition2D.h"

namespace Tamberlo::Engine {

namespace {

// The physics engine merges vertices closer than half its slop and needs some area to compute a
// centroid; pieces below these limits carry no meaningful volume and are left out.
bool Simulatable(const std::vector<b2Vec2>& piece) {
    const float weld = 0.5f * b2_linearSlop;
    for (std::size_t i = 0; i < piece.size(); ++i)
        for (std::size_t j = i + 1; j < piece.size(); ++j)
            if (b2DistanceSquared(piece[i], piece[j]) <= weld * weld) return false;
    // Shoelace sum, positive for counterclockwise pieces, so a clockwise one fails too. The
    // default unit square sums four cross products of 0.5 to 2, an area of 1.
    float area = 0.0f;
    for (std::size_t i = 0; i < piece.size(); ++i) area += b2Cross(piece[i], piece[(i + 1) % piece.size()]);
    return 0.5f * area > b2_linearSlop * b2_linearSlop;
}

}  // namespace

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    Rebuild();
}

bool PolygonCollider2D::convex() const { return ConvexPartition2D::IsConvex(points_); }

std::string PolygonCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const {
    std::vector<glm::vec2> outline;
    outline.reserve(points_.size());
    // The frame is applied before splitting, so the split tolerance and the size limits are
    // measured in the coordinates Box2D receives.
    for (glm::vec2 p : points_) {
        const b2Vec2 q = frame.Apply(p + offset());
        outline.emplace_back(q.x, q.y);
    }
    std::vector<std::vector<glm::vec2>> pieces;
    try {
        pieces = ConvexPartition2D::Split(outline, b2_linearSlop);
    } catch (const std::invalid_argument& e) {
        return std::string("points rejected: ") + e.what();
    }
    for (const auto& piece : pieces) {
        std::vector<b2Vec2> vertices;
        for (glm::vec2 p : piece) vertices.emplace_back(p.x, p.y);
        if (!Simulatable(vertices)) continue;
        auto polygon = std::make_unique<b2PolygonShape>();
        polygon->Set(vertices.data(), static_cast<int32>(vertices.size()));
        shapes.push_back(std::move(polygon));
    }
    if (shapes.empty()) return "points rejected: the outline is too small to simulate";
    return {};
}

}  // namespace Tamberlo::Engine
