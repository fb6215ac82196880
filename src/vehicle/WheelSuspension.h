#pragma once

namespace Tamberlo {

/// The spring of a wheel joint.
struct WheelSuspension {
    float dampingRatio = 0.0f;  ///< 0 = undamped, 1 = critically damped
    float frequency = 0.0f;     ///< spring frequency, hertz
    float angle = 90.0f;        ///< direction of travel in the chassis frame, degrees (90 = straight up)
};

}  // namespace Tamberlo
