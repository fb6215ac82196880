#pragma once

namespace Tamberlo::Engine {

class Runtime;

/// An engine service that takes part in the frame (physics, input, rendering, audio).
/// Systems are owned by the runtime and called in the order they were added.
class System {
public:
    virtual ~System() = default;
    /// Frame step 1: read input.
    virtual void OnFrameBegin(Runtime&) {}
    /// Frame step 3, once per fixed step after every OnFixedUpdate: the physics step and its hooks.
    virtual void OnFixedStep(Runtime&, float /*stepSeconds*/) {}
    /// Frame step 4, after OnLateUpdate.
    virtual void OnFrameUpdateEnd(Runtime&) {}
    /// Frame step 6: draw and queue audio.
    virtual void OnRender(Runtime&) {}
};

}  // namespace Tamberlo::Engine
