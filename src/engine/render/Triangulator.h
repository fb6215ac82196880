#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// Splits simple polygons into triangles.
class Triangulator {
public:
    /// Ear clipping of a simple polygon (no self-crossings; either winding; repeated and collinear
    /// points allowed). Returns three indices into polygon per triangle, each triangle wound like the
    /// polygon; empty when the polygon has fewer than three corners or is degenerate.
    static std::vector<int> EarClip(std::span<const glm::vec2> polygon);
    /// True when no two non-adjacent edges of the closed outline touch or cross.
    static bool IsSimple(std::span<const glm::vec2> polygon);
    /// Twice the signed area (positive when counter-clockwise with y up).
    static float SignedArea2(std::span<const glm::vec2> polygon);
};

}  // namespace Tamberlo::Engine
