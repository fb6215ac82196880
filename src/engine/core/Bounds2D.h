#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// An axis-aligned box in world units (x right, y up). Shared by physics and rendering.
struct Bounds2D {
    glm::vec2 min{0.0f};  ///< lower-left corner, world units
    glm::vec2 max{0.0f};  ///< upper-right corner, world units

    /// The box spanning one point (zero size).
    static Bounds2D At(glm::vec2 p) { return {p, p}; }
    /// Middle of the box.
    glm::vec2 center() const { return (min + max) * 0.5f; }
    /// Width and height, world units.
    glm::vec2 size() const { return max - min; }
    /// Half the size.
    glm::vec2 extents() const { return (max - min) * 0.5f; }
    /// Grows the box to contain p.
    void Encapsulate(glm::vec2 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    /// True when the boxes overlap or touch.
    bool Intersects(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    /// True when p lies inside or on the edge.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace Tamberlo::Engine
