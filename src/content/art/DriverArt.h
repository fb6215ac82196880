#pragma once

#include <string>

#include <glm/glm.hpp>

namespace Tamberlo {

/// The driver's sprites: a head and, separately, the eyes so they can blink.
struct DriverArt {
    std::string head;            ///< sprite name of the head, pivot at its centre
    std::string eyes;            ///< sprite name of the eyes, pivot at their centre
    glm::vec2 eyesOffset{0.0f};  ///< the eyes' centre from the head's centre, metres, y up
};

}  // namespace Tamberlo
