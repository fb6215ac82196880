#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>
#include <cmath>

namespace Tamberlo::Engine {

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    Rebuild();
}

void EdgeCollider2D::SetAdjacentStart(std::optional<glm::vec2> point) {
    adjacentStart_ = point;
    Rebuild();
}

void EdgeCollider2D::SetAdjacentEnd(std::optional<glm::vec2> point) {
    adjacentEnd_ = point;
    Rebuild();
}

std::string EdgeCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const {
    std::vector<b2Vec2> chain;
    chain.reserve(points_.size());
    for (glm::vec2 p : points_) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a point is not a finite number";
        const b2Vec2 q = frame.Apply(p + offset());
        // The physics engine rejects chain segments shorter than its slop.
        if (!chain.empty() && b2DistanceSquared(chain.back(), q) <= b2_linearSlop * b2_linearSlop) continue;
        chain.push_back(q);
    }
    if (chain.size() < 2) return "needs at least two points more than 0.005 m apart";

    const auto ghost = [&](const std::optional<glm::vec2>& given, b2Vec2 end, b2Vec2 inner) {
        if (given && std::isfinite(given->x) && std::isfinite(given->y)) {
            const b2Vec2 g = frame.Apply(*given + offset());
            if (b2DistanceSquared(g, end) > b2_linearSlop * b2_linearSlop) return g;
        }
        return b2Vec2(2.0f * end.x - inner.x, 2.0f * end.y - inner.y);
    };
    b2Vec2 before = ghost(adjacentStart_, chain.front(), chain[1]);
    b2Vec2 after = ghost(adjacentEnd_, chain.back(), chain[chain.size() - 2]);

    // Box2D chains are solid on the right of their direction and ours on the left, so the order is
    // reversed, unless a mirroring scale has already reversed the sense of the points.
    if (!frame.Mirrored()) {
        std::reverse(chain.begin(), chain.end());
        std::swap(before, after);
    }
    auto shape = std::make_unique<b2ChainShape>();
    shape->CreateChain(chain.data(), static_cast<int32>(chain.size()), before, after);
    shapes.push_back(std::move(shape));
    return {};
}

}  // namespace Tamberlo::Engine
