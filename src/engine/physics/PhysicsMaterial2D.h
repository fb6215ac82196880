#pragma once

#include "engine/core/Asset.h"

namespace Tamberlo::Engine {

/// Surface properties shared by colliders. A data asset: colliders refer to it by plain pointer.
/// Colliders read it when it is assigned; changing the fields later takes effect on the next
/// assignment.
class PhysicsMaterial2D : public Asset {
public:
    /// A material with the given friction coefficient and bounciness.
    explicit PhysicsMaterial2D(float frictionCoefficient = 0.4f, float bounce = 0.0f)
        : friction(frictionCoefficient), bounciness(bounce) {}

    /// Coulomb friction coefficient (0 = ice); two touching colliders use the geometric mean.
    float friction = 0.4f;
    /// Restitution, 0 (no bounce) to 1 (elastic); two touching colliders use the larger.
    float bounciness = 0.0f;
};

}  // namespace Tamberlo::Engine
