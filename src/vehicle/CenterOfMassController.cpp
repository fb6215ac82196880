#include "vehicle/CenterOfMassController.h"

#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo {

void CenterOfMassController::OnUpdate() {
    if (rb)
        rb->SetCenterOfMass(centerOfMass);
}

}  // namespace Tamberlo
