#pragma once

#include <cstdint>

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

/// The common starting point of recorded runs. A window run and a headless run reach the menu
/// after different times and frame lengths, and what the level request starts (the fade) reads the
/// length of the frame before it; so right before the request both run the same frame here, which
/// also empties the physics accumulator and restarts the random sequence. From then on the same
/// frame lengths give the same run.
class ReplayClock {
public:
    /// Length of the frame run by Restart, seconds (the headless frame length).
    static constexpr float kRestartFrameSeconds = 1.0f / 60.0f;

    /// Runs one frame of kRestartFrameSeconds whose single fixed step takes whatever the
    /// accumulator held plus that frame's scaled time, so the next fixed step starts from nothing;
    /// then reseeds the runtime's random numbers. Call it just before the level request.
    static void Restart(Engine::Runtime& runtime, std::uint64_t seed);
};

}  // namespace Tamberlo
