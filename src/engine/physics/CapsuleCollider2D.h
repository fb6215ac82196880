#pragma once

#include "engine/physics/CapsuleDirection2D.h"
#include "engine/physics/Collider2D.h"

namespace Tamberlo::Engine {

/// A rectangle with fully rounded ends along its long axis (built from two discs and a box).
/// When the long side is not longer than the short one the capsule is a disc.
class CapsuleCollider2D : public Collider2D {
public:
    /// Width and height in unscaled local units (0.5 x 1 by default).
    glm::vec2 size() const { return size_; }
    /// Throws ArgumentOutOfRangeError("size") unless both are positive and finite.
    void SetSize(glm::vec2 size);
    /// Which axis carries the rounded ends.
    CapsuleDirection2D direction() const { return direction_; }
    /// Changes the long axis and rebuilds the shapes.
    void SetDirection(CapsuleDirection2D direction);

protected:
    std::string BuildShapes(const ShapeFrame& frame, std::vector<std::unique_ptr<b2Shape>>& shapes) const override;
    const char* TypeName() const override { return "CapsuleCollider2D"; }

private:
    glm::vec2 size_{0.5f, 1.0f};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace Tamberlo::Engine
