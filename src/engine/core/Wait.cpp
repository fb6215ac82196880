/*
 * Builds the conditions that routines wait on, filling the duration only for the two timed kinds
 * and the predicate only for Until, and gives each kind a fixed name.
 */
#include "engine/core/Wait.h"

#include <utility>

namespace Tamberlo::Engine {

const char* ToString(WaitKind kind) {
    switch (kind) {
        case WaitKind::NextFrame:
            return "NextFrame";
        case WaitKind::Seconds:
            return "Seconds";
        case WaitKind::Realtime:
            return "Realtime";
        case WaitKind::Until:
            return "Until";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

Wait::Condition Wait::Seconds(float seconds) {
    return Condition{WaitKind::Seconds, seconds, {}};
}

Wait::Condition Wait::Realtime(float seconds) {
    return Condition{WaitKind::Realtime, seconds, {}};
}

Wait::Condition Wait::NextFrame() {
    return Condition{WaitKind::NextFrame, 0.0f, {}};
}

Wait::Condition Wait::Until(std::function<bool()> predicate) {
    return Condition{WaitKind::Until, 0.0f, std::move(predicate)};
}

}  // namespace Tamberlo::Engine
