#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// One keyframe of an animation track.
struct AnimationKey {
    float time = 0.0f;      ///< seconds from the start of the clip
    glm::vec4 value{0.0f};  ///< the value at that time; components the property does not use are ignored
    bool step = false;      ///< hold this value until the next key instead of blending toward it
};

}  // namespace Tamberlo::Engine
