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
    /// True when the receiver already shows, bit for bit, what SetAnimatedColor(color) would leave
    /// it showing, so the call may be left out; false when it cannot tell.
    virtual bool ShowsAnimatedColor(glm::vec4 /*color*/) const { return false; }
    /// True when SetAnimatedColor may run code beyond storing the colour (code that could destroy
    /// objects or change animators); false only for receivers that just store it.
    virtual bool AnimatedColorRunsCode() const { return true; }
};

}  // namespace Tamberlo::Engine
