#include "devtools/ReplayClock.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace Tamberlo {

void ReplayClock::Restart(Engine::Runtime& runtime, std::uint64_t seed) {
    Engine::Time& time = runtime.time();
    const float step = time.fixedDeltaTime();
    // What the accumulator holds: the scaled time not yet taken by fixed steps.
    const double elapsed = time.time() - time.fixedTime();
    const double left = elapsed - static_cast<double>(step) * std::floor(elapsed / step);
    // The runtime adds this frame's scaled time as a float, so the step is worked out the same way.
    const float scaled = kRestartFrameSeconds * time.timeScale();
    const double held = (left > 0.0 ? left : 0.0) + static_cast<double>(scaled);
    if (held > 0.0) {
        // One step of exactly what is held empties it (the runtime drops the rounding remainder).
        time.SetFixedDeltaTime(static_cast<float>(held));
        runtime.Frame(kRestartFrameSeconds);
        time.SetFixedDeltaTime(step);
    } else {
        runtime.Frame(kRestartFrameSeconds);
    }
    runtime.random().Seed(seed);
}

}  // namespace Tamberlo
