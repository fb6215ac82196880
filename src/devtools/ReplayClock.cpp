#include "devtools/ReplayClock.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Tamberlo {

void ReplayClock::Restart(Engine::Runtime& runtime, std::uint64_t seed) {
    Engine::Time& time = runtime.time();
    const float step = time.fixedDeltaTime();
    // What the accumulator holds: the scaled time not yet taken by fixed steps.
    const double left = time.time() - time.fixedTime();
    const float partial = static_cast<float>(left - static_cast<double>(step) * std::floor(left / step));
    if (partial > 0.0f) {
        // One step of exactly the leftover empties it (the runtime drops the rounding remainder).
        time.SetFixedDeltaTime(partial);
        runtime.Frame(0.0f);
        time.SetFixedDeltaTime(step);
    }
    runtime.random().Seed(seed);
}

}  // namespace Tamberlo
