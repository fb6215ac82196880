/*
 * Computes an envelope's level directly from the time since note-on, keeping no state between
 * calls, and checks the fields it relies on.
 */
#include "engine/audio/Adsr.h"

#include <cmath>

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo::Engine {

namespace {

float HeldLevel(const Adsr& e, float t) {
    // With an attack of 0 this is false for t from 0 up, so nothing divides by zero.
    if (t < e.attack)
        return t / e.attack;
    const float intoDecay = t - e.attack;
    if (intoDecay < e.decay)
        return 1.0f + (e.sustain - 1.0f) * (intoDecay / e.decay);
    return e.sustain;
}

bool ValidTime(float seconds) {
    return std::isfinite(seconds) && seconds >= 0.0f;
}

}  // namespace

float Adsr::LevelAt(float t, float gateSeconds) const {
    if (t < 0.0f)
        return 0.0f;
    if (t < gateSeconds)
        return HeldLevel(*this, t);
    const float intoRelease = t - gateSeconds;
    if (intoRelease >= release)
        return 0.0f;
    // With the defaults and a gate of 0.005 s, the release starts at 0.5 and has fallen to 0.25 at
    // t = 0.055.
    return HeldLevel(*this, gateSeconds) * (1.0f - intoRelease / release);
}

void Adsr::Validate() const {
    if (!ValidTime(attack))
        throw ArgumentOutOfRangeError("attack");
    if (!ValidTime(decay))
        throw ArgumentOutOfRangeError("decay");
    // Written as a negated range so that NaN is rejected too.
    if (!(sustain >= 0.0f && sustain <= 1.0f))
        throw ArgumentOutOfRangeError("sustain");
    if (!ValidTime(release))
        throw ArgumentOutOfRangeError("release");
}

}  // namespace Tamberlo::Engine
