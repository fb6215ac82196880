#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// Two colours; a random pick lies on the straight line between them.
struct ColorRange {
    glm::vec4 a{1.0f};  ///< one end (straight RGBA, 0..1)
    glm::vec4 b{1.0f};  ///< the other end
};

}  // namespace Tamberlo::Engine
