#include "vehicle/cargo/CargoMountController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace Tamberlo {

void CargoMountController::OnFixedUpdate() {
    if (_carrier || !joint)
        return;
    Engine::Transform* parent = transform().parent();
    Engine::Rigidbody2D* carrier = parent ? parent->gameObject().GetComponentInParent<Engine::Rigidbody2D>() : nullptr;
    if (!carrier || !carrier->body())
        return;
    // The spawner sets the load's place after building it, so the mount point is read here, where the
    // load stands now, rather than at creation.
    const glm::vec3 mountPoint = carrier->transform().InverseTransformPoint(transform().position());
    joint->SetAnchor({0.0f, 0.0f});
    joint->SetConnectedAnchor({mountPoint.x, mountPoint.y});
    joint->SetFrequency(0.0f);
    joint->SetMotorSpeed(0.0f);
    joint->SetMaxMotorTorque(holdTorque);
    joint->SetUseMotor(true);
    joint->SetConnectedBody(carrier);
    joint->SetEnabled(true);
    _carrier = carrier;
}

}  // namespace Tamberlo
