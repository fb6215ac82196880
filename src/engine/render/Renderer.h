#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds2D.h"

namespace Tamberlo::Engine {

struct RenderContext;

/// A behaviour that draws into the world: the render system draws every live renderer that its
/// camera's culling mask and view take in, by sortingOrder and then by creation.
class Renderer : public Behaviour {
public:
    /// Draw order among renderers: lower first, so higher values appear in front.
    int sortingOrder = 0;

    /// The world box the drawing covers (answered in headless runs too).
    virtual Bounds2D bounds() const = 0;
    /// Draws for one camera.
    virtual void Render(RenderContext& context) = 0;
};

}  // namespace Tamberlo::Engine
