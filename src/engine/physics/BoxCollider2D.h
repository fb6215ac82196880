#pragma once

#include "engine/physics/Collider2D.h"

namespace Tamberlo::Engine {

/// A rectangle centred on the offset, optionally with rounded corners.
class BoxCollider2D : public Collider2D {
public:
    /// Width and height in unscaled local units (1 x 1 by default).
    glm::vec2 size() const { return size_; }
    /// Throws ArgumentOutOfRangeError("size") unless both are positive and finite.
    void SetSize(glm::vec2 size);
    /// Rounding radius added around the rectangle, in unscaled local units (0 = sharp corners).
    float edgeRadius() const { return edgeRadius_; }
    /// Throws ArgumentOutOfRangeError("edgeRadius") for a negative or non-finite value.
    void SetEdgeRadius(float radius);

protected:
    std::string BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const override;
    const char* TypeName() const override { return "BoxCollider2D"; }

private:
    glm::vec2 size_{1.0f, 1.0f};
    float edgeRadius_ = 0.0f;
};

}  // namespace Tamberlo::Engine
