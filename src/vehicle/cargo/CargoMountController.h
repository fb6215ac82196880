#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Rigidbody2D;
class WheelJoint2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Holds a load on the body of the vehicle it is placed under: at the first physics step after it is
/// placed, its joint fastens the load's origin rigidly to the point of the vehicle where it stands, and
/// a braking motor keeps it from turning unless it is jolted harder than holdTorque.
class CargoMountController : public Engine::Behaviour {
public:
    /// The load's own joint, left disabled by the template (unfastened, it would pin the load to the world)
    /// and enabled here once fastened to the vehicle.
    Engine::WheelJoint2D* joint = nullptr;
    float holdTorque = 20.0f;               ///< most torque the hold resists before the load turns, N·m

    /// The vehicle body the load is fastened to, null until then.
    Engine::Rigidbody2D* carrier() const { return _carrier.get(); }

    void OnFixedUpdate() override;

private:
    Engine::Ref<Engine::Rigidbody2D> _carrier;
};

}  // namespace Tamberlo
