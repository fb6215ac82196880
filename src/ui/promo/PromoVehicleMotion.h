#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Transform;
}

namespace Tamberlo {

/// Makes a drawn vehicle look as if it drives over the scrolling ground: its wheels turn at the
/// ground's speed, its body rocks on the suspension, and the whole vehicle may surge forward and back.
class PromoVehicleMotion : public Engine::Behaviour {
public:
    std::vector<Engine::Transform*> wheels;  ///< the wheel objects, turned about their centres
    Engine::Transform* body = nullptr;       ///< the sprung part (body and driver), rocked in place
    float groundSpeed = 6.0f;                ///< metres per second the ground passes under the vehicle
    float wheelRadius = 0.4f;                ///< metres
    float bobHeight = 0.04f;                 ///< metres the body rises and sinks
    float bobRate = 2.6f;                    ///< rocking cycles per second
    float tiltDegrees = 1.2f;                ///< largest pitch of the body, degrees
    float surgeDistance = 0.0f;              ///< metres the vehicle moves forward and back
    float surgePeriod = 4.0f;                ///< seconds of one surge cycle

    /// Remembers the resting places.
    void OnStart() override;
    /// Poses the wheels, the body and the vehicle for the time since the start.
    void OnUpdate() override;

private:
    float elapsed_ = 0.0f;
    float wheelAngle_ = 0.0f;
    float baseX_ = 0.0f;
    float bodyBaseY_ = 0.0f;
};

}  // namespace Tamberlo
