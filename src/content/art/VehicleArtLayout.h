#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace Tamberlo {

/// Where the separate sprites of a vehicle go. Positions are metres from the body sprite's pivot, which
/// is the vehicle's origin; y grows upwards. Wheels are drawn in front of the body, the driver behind it.
struct VehicleArtLayout {
    std::string id;                     ///< short name ("pickup", "4x4", "police")
    std::int32_t index = -1;            ///< vehicle index in the shop, -1 for vehicles nobody drives
    std::string body;                   ///< sprite name of the body
    std::string wheel;                  ///< sprite name of a wheel (centred on its axle)
    std::string preview;                ///< sprite name of the menu preview; empty when there is none
    glm::vec2 bodySize{0.0f};           ///< the body sprite's size, metres
    glm::vec2 backWheel{0.0f};          ///< centre of the rear wheel, metres
    glm::vec2 frontWheel{0.0f};         ///< centre of the front wheel, metres
    float wheelRadius = 0.0f;           ///< metres; the wheel sprite is twice this across
    glm::vec2 driver{0.0f};             ///< centre of the driver's head, metres
    std::optional<glm::vec2> lightBar;  ///< foot of the roof light bar, metres, for vehicles that have one
};

}  // namespace Tamberlo
