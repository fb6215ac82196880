#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

/// A rocket of the scenery: it sounds at launch and leaves the scene once it is high enough to be out
/// of sight. Its flight comes from its template (a moving body), not from this behaviour.
class RocketController : public Engine::Behaviour {
public:
    /// Sound played on the rocket's first frame.
    static constexpr const char* kLaunchSound = "RocketLaunch";
    /// World height above which the rocket is removed, world units.
    static constexpr float kMaxAltitude = 100.0f;

    bool testAltitude = true;  ///< the height is still watched; cleared when the rocket is removed

    /// Plays the launch sound.
    void OnStart() override;
    /// Removes the rocket, once, in the frame its height exceeds kMaxAltitude.
    void OnUpdate() override;
};

}  // namespace Tamberlo
