#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Shows at most one of several variants of a piece of scenery, chosen at random when it is created.
class RandomObjectEnabler : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> objects;  ///< the variants; all hidden at creation
    float enableProbabilityTreshold = 100.0f;               ///< chance that one variant is shown, percent

    /// Draws r from 0..99; when enableProbabilityTreshold > r, activates one variant chosen uniformly.
    void EnableObject();

    /// Hides every variant, then draws.
    void OnCreate() override;
};

}  // namespace Tamberlo
