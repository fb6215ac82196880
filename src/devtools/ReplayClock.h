#pragma once

#include <cstdint>

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

/// The common starting point of recorded runs: when the level is asked for, a window run and a
/// headless run have spent different time in the menu, so both restart the random sequence and
/// empty the physics accumulator there. From then on the same frame lengths give the same run.
class ReplayClock {
public:
    /// Reseeds the runtime's random numbers and runs one frame of no time that consumes the part
    /// of a fixed step left in the accumulator, so the next fixed step starts from nothing.
    static void Restart(Engine::Runtime& runtime, std::uint64_t seed);
};

}  // namespace Tamberlo
