#pragma once

#include <glm/glm.hpp>

namespace Tamberlo {

/// How the engine paints one terrain surface: the polygon's fill and its edge stroke.
struct TerrainColors {
    glm::vec4 fill{1.0f};  ///< straight RGBA, 0..1
    glm::vec4 edge{1.0f};  ///< straight RGBA, 0..1; darker than the fill
};

}  // namespace Tamberlo
