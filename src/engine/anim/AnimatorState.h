#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace Tamberlo::Engine {

/// A named state of an animator controller.
struct AnimatorState {
    std::string name;                           ///< as used by Play and IsInState
    std::shared_ptr<const AnimationClip> clip;  ///< may be null: the state poses nothing
    float speed = 1.0f;                         ///< playback rate of the clip, 1 is authored speed
};

}  // namespace Tamberlo::Engine
