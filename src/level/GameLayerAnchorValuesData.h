#pragma once

#include <glm/vec3.hpp>

namespace Tamberlo {

/// Local positions given to the layer anchors of one episode when a level starts, in world units.
struct GameLayerAnchorValuesData {
    glm::vec3 layer05{0.0f};  ///< anchor of "Layer_05" (the sky)
    glm::vec3 layer04{0.0f};  ///< anchor of "Layer_04"
    glm::vec3 layer03{0.0f};  ///< anchor of "Layer_03"
    glm::vec3 layer02{0.0f};  ///< anchor of "Layer_02"
    glm::vec3 layer01{0.0f};  ///< anchor of "Layer_01" (the route)
    glm::vec3 layer00{0.0f};  ///< anchor of "Layer_00" (the foreground)
};

}  // namespace Tamberlo
