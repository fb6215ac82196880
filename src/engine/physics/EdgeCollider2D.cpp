#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>
#include <cmath>

namespace Tamberlo::Engine {

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    Rebuild();
}

// A neighbour joins a chain that is already in play, often under a body resting on it; a ghost
// only shapes the ends' contacts, so the built chain takes it in place and its contacts carry on
// (warm-started) instead of the chain being taken out of the world and put back.
void EdgeCollider2D::SetAdjacentStart(std::optional<glm::vec2> point) {
    adjacentStart_ = point;
    RefitOrRebuild();
}

void EdgeCollider2D::SetAdjacentEnd(std::optional<glm::vec2> point) {
    adjacentEnd_ = point;
    RefitOrRebuild();
}

std::string EdgeCollider2D::BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const {
    std::vector<b2Vec2> chain;
    b2Vec2 before, after;
    std::string error = BuildChain(frame, chain, before, after);
    if (!error.empty()) return error;
    auto shape = std::make_unique<b2ChainShape>();
    shape->CreateChain(chain.data(), static_cast<int32>(chain.size()), before, after);
    shapes.push_back(std::move(shape));
    return {};
}

bool EdgeCollider2D::Refit(const ShapeFrame& frame, b2Shape& shape) const {
    if (shape.GetType() != b2Shape::e_chain) return false;
    auto& built = static_cast<b2ChainShape&>(shape);
    std::vector<b2Vec2> chain;
    b2Vec2 before, after;
    if (!BuildChain(frame, chain, before, after).empty()) return false;
    // Points or a scale changed since the chain was built: only a new chain has the new geometry.
    if (built.m_count != static_cast<int32>(chain.size()) || !std::equal(chain.begin(), chain.end(), built.m_vertices))
        return false;
    built.m_prevVertex = before;
    built.m_nextVertex = after;
    return true;
}

std::string EdgeCollider2D::BuildChain(const ShapeFrame& frame, std::vector<b2Vec2>& chain, b2Vec2& before,
                                       b2Vec2& after) const {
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
    before = ghost(adjacentStart_, chain.front(), chain[1]);
    after = ghost(adjacentEnd_, chain.back(), chain[chain.size() - 2]);

    // Box2D chains are solid on the right of their direction and ours on the left, so the order is
    // reversed, unless a mirroring scale has already reversed the sense of the points.
    if (!frame.Mirrored()) {
        std::reverse(chain.begin(), chain.end());
        std::swap(before, after);
    }
    return {};
}

}  // namespace Tamberlo::Engine
