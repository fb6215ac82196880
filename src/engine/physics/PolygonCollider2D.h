#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace Tamberlo::Engine {

/// A solid polygon from an outline in local units (either winding). Outlines with more vertices
/// than one physics shape allows, and concave outlines, are split into convex pieces; an outline
/// whose edges cross, or with no area, is rejected with an error and gives no shape.
class PolygonCollider2D : public Collider2D {
public:
    /// The outline in unscaled local units, without repeating the first point.
    const std::vector<glm::vec2>& points() const { return points_; }
    /// Replaces the outline and rebuilds (an invalid one is logged and gives no shape).
    void SetPoints(std::vector<glm::vec2> points);
    /// True when the outline is convex (a single piece unless it has more than 8 vertices).
    bool convex() const;

protected:
    std::string BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const override;
    const char* TypeName() const override { return "PolygonCollider2D"; }

private:
    std::vector<glm::vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace Tamberlo::Engine
