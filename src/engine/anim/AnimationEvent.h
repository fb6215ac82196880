#pragma once

#include <functional>
#include <string>

namespace Tamberlo::Engine {

class Animator;

/// A callback at a moment of a clip; it runs once each time playback passes that moment.
struct AnimationEvent {
    float time = 0.0f;                        ///< seconds from the start of the clip
    std::string name;                         ///< for logs and lookups by authoring tools
    std::function<void(Animator&)> callback;  ///< receives the animator that plays the clip
};

}  // namespace Tamberlo::Engine
