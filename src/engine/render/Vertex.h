#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// One corner of a triangle handed to a RenderBackend.
struct Vertex {
    glm::vec2 position{0.0f};  ///< target pixels, origin top-left, y down
    glm::vec4 color{1.0f};     ///< straight RGBA in 0..1, multiplies the texture
    glm::vec2 uv{0.0f};        ///< texture coordinates in 0..1, (0, 0) is the image's top-left
};

}  // namespace Tamberlo::Engine
