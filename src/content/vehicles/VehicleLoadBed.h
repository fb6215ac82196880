#pragma once

#include <glm/glm.hpp>

namespace Tamberlo {

/// The open load bed of a vehicle, where a loose box slides with the vehicle's acceleration.
struct VehicleLoadBed {
    glm::vec2 position{0.0f};  ///< centre of the box at rest, in the vehicle's local frame, metres
    float boxSize = 0.4f;      ///< edge of the box, metres
    float slide = 0.25f;       ///< how far the box slides either way from its rest, metres
};

}  // namespace Tamberlo
