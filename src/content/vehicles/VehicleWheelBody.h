#pragma once

#include <glm/glm.hpp>

namespace Tamberlo {

/// The body of one wheel of a vehicle template.
struct VehicleWheelBody {
    glm::vec2 position{0.0f};  ///< wheel centre in the vehicle's local frame, metres
    glm::vec2 anchor{0.0f};    ///< where the joint holds the wheel, in the chassis' local frame, metres
    float radius = 0.4f;       ///< metres
    float mass = 0.5f;         ///< kilograms
};

}  // namespace Tamberlo
