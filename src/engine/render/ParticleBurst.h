#pragma once

namespace Tamberlo::Engine {

/// A number of particles emitted at once at a moment of each cycle of a particle system.
struct ParticleBurst {
    float time = 0.0f;  ///< seconds after the cycle starts (bursts at or after the duration never fire)
    int count = 0;      ///< particles emitted
};

}  // namespace Tamberlo::Engine
