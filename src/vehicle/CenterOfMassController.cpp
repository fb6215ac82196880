#include "vehicle/CenterOfMassController.h"

#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo {

void CenterOfMassController::OnUpdate() {
    if (!rb)
        return;
    // A body that was never given a centre reads its shapes' centroid, which can equal the point by
    // chance; only a centre this controller set counts as already pinned.
    if (pinned_.get() == rb && pinnedCenter_ == centerOfMass && rb->centerOfMass() == centerOfMass)
        return;
    rb->SetCenterOfMass(centerOfMass);
    pinned_ = rb;
    pinnedCenter_ = centerOfMass;
}

}  // namespace Tamberlo
