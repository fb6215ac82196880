#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// One live particle, in world space.
struct Particle {
    glm::vec2 position{0.0f};  ///< world units
    glm::vec2 velocity{0.0f};  ///< world units per second
    float age = 0.0f;          ///< seconds lived
    float lifetime = 1.0f;     ///< seconds it lives in all
    float size = 0.1f;         ///< edge of its square, world units
    glm::vec4 color{1.0f};     ///< straight RGBA, 0..1
};

}  // namespace Tamberlo::Engine
