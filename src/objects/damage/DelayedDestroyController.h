#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

/// Removes its object a fixed time after the object's first frame (effects, debris).
class DelayedDestroyController : public Engine::Behaviour {
public:
    float delayTime = 4.0f;  ///< seconds of game time from the first frame to the removal; negative counts as 0

    /// Raises a negative delay to 0 and asks for the removal delayTime seconds from now.
    void OnStart() override;
};

}  // namespace Tamberlo
