#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Tamberlo::Engine {
class Prefab;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Releases a short shower of celebration bursts: _particleNum copies of particlePrefab at random
/// world positions, one every 0.2 s of game time. The template removes itself after playing.
class ParticleUIController : public Engine::Behaviour {
public:
    /// Seconds of game time between two bursts.
    static constexpr float kBurstInterval = 0.2f;

    const Engine::Prefab* particlePrefab = nullptr;  ///< one burst
    float _particleNum = 5.0f;  ///< number of bursts
    float _xMin = -2.5f;        ///< left end of a burst's position, world units
    float _xMax = 2.5f;         ///< right end, world units
    float _yMin = 2.0f;         ///< lower end, world units
    float _yMax = 3.0f;         ///< upper end, world units

    /// Starts the shower.
    void ShowParticles();
    /// The shower itself: the first burst at once, then one every kBurstInterval.
    Engine::Routine ShowParticles_();
};

}  // namespace Tamberlo
