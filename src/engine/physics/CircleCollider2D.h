#pragma once

#include "engine/physics/Collider2D.h"

namespace Tamberlo::Engine {

/// A disc centred on the offset.
class CircleCollider2D : public Collider2D {
public:
    /// Radius in unscaled local units (0.5 by default); scaled by the larger scale component.
    float radius() const { return radius_; }
    /// Throws ArgumentOutOfRangeError("radius") unless positive and finite.
    void SetRadius(float radius);

protected:
    std::string BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const override;
    const char* TypeName() const override { return "CircleCollider2D"; }

private:
    float radius_ = 0.5f;
};

}  // namespace Tamberlo::Engine
