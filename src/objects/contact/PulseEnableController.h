#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class GameObject;
class ParticleSystem;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Switches a piece of scenery on and off in a steady rhythm (a geyser's jet): shown for activeTime
/// with its particles playing, then hidden for inactiveTime with them stopped. The starting phase is
/// drawn at random, so neighbouring pulses do not beat together.
class PulseEnableController : public Engine::Behaviour {
public:
    /// `state` while the object is shown.
    static constexpr std::int32_t kShown = 1;
    /// `state` while the object is hidden.
    static constexpr std::int32_t kHidden = 0;

    bool pulseEnabled = false;                                     ///< pulse; without it the object is simply shown
    float activeTime = 1.0f;                                       ///< seconds of game time shown
    float inactiveTime = 1.0f;                                     ///< seconds of game time hidden
    std::int32_t state = kHidden;                                  ///< kShown or kHidden
    Engine::Ref<Engine::GameObject> objectToPulse;                 ///< the object switched; must lie below this one
    std::vector<Engine::Ref<Engine::ParticleSystem>> _particleSystems;  ///< emitters on this object and below, taken at creation
    float deltaTime = 0.0f;                                        ///< seconds of game time spent in the current state

    /// Without pulseEnabled shows objectToPulse for good; with it collects the emitters and starts
    /// shown (r >= 5) or hidden for a whole number r drawn from 0..9.
    void OnCreate() override;
    /// Counts the frame's game time and switches the state once its time is up.
    void OnUpdate() override;

private:
    void Show();
    void Hide();

    bool pulsing_ = false;
};

}  // namespace Tamberlo
