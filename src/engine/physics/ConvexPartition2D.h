#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// Splits polygon outlines into convex pieces small enough for the physics engine.
class ConvexPartition2D {
public:
    /// Most vertices one piece may have (the physics engine's polygon limit).
    static constexpr int kMaxVertices = 8;

    /// True when the outline (either winding) is convex; collinear vertices are allowed.
    static bool IsConvex(const std::vector<glm::vec2>& outline);

    /// Counter-clockwise convex pieces of at most kMaxVertices vertices that together cover a
    /// simple polygon given in either winding. Points closer than weldDistance to their
    /// predecessor and collinear points are dropped first. Throws std::invalid_argument saying
    /// why when the outline has fewer than three distinct points, no area, or crossing edges.
    static std::vector<std::vector<glm::vec2>> Split(const std::vector<glm::vec2>& outline,
                                                     float weldDistance);
};

}  // namespace Tamberlo::Engine
