#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// Implemented by components whose colour an animation may drive (sprite renderers, interface
/// images, canvas groups), so that the animator needs to know none of them.
class IAnimatedColor {
public:
    virtual ~IAnimatedColor() = default;
    /// Receives the animated colour: RGBA, each component 0..1.
    virtual void SetAnimatedColor(glm::vec4 color) = 0;
};

}  // namespace Tamberlo::Engine
