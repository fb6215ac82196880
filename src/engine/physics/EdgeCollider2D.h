#pragma once

#include <optional>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace Tamberlo::Engine {

/// A one-sided chain of segments, used for ground. The solid side is the left-hand side of the
/// direction the points run, so a profile listed left to right is solid from above (the points
/// are handed to Box2D right to left, whose chains collide on their right-hand side). The
/// adjacent points are ghost vertices: where this chain continues another one, give the
/// neighbour's nearest inner point so that bodies slide over the seam without catching on it.
/// Without one, the chain behaves as if it went on straight past its end.
class EdgeCollider2D : public Collider2D {
public:
    /// The chain's points in unscaled local units (at least two distinct ones).
    const std::vector<glm::vec2>& points() const { return points_; }
    /// Replaces the points and rebuilds the chain.
    void SetPoints(std::vector<glm::vec2> points);
    /// The point before points().front(), in this collider's local units; none extrapolates.
    std::optional<glm::vec2> adjacentStart() const { return adjacentStart_; }
    /// Sets or clears the ghost before the first point; the built chain keeps its contacts.
    void SetAdjacentStart(std::optional<glm::vec2> point);
    /// The point after points().back(), in this collider's local units; none extrapolates.
    std::optional<glm::vec2> adjacentEnd() const { return adjacentEnd_; }
    /// Sets or clears the ghost after the last point; the built chain keeps its contacts.
    void SetAdjacentEnd(std::optional<glm::vec2> point);

protected:
    std::string BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const override;
    bool Refit(const ShapeFrame& frame, b2Shape& shape) const override;
    const char* TypeName() const override { return "EdgeCollider2D"; }

private:
    /// The chain in Box2D's order and its two ghosts; returns why it cannot be built, or "".
    std::string BuildChain(const ShapeFrame& frame, std::vector<b2Vec2>& chain, b2Vec2& before, b2Vec2& after) const;

    std::vector<glm::vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    std::optional<glm::vec2> adjacentStart_;
    std::optional<glm::vec2> adjacentEnd_;
};

}  // namespace Tamberlo::Engine
