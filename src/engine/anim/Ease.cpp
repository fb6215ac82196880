/*
 * Bends linear progress into eased progress by closed-form curves, settling both ends before a
 * curve is evaluated so that rounding cannot shift the start or final value.
 */
#include "engine/anim/Ease.h"

#include <algorithm>
#include <cmath>

namespace Tamberlo::Engine {

namespace {

// Overshoot of the Back shapes: about 10 % past the end.
constexpr float kBackOvershoot = 1.70158f;

}  // namespace

const char* ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
    }
    return "Unknown";
}

float EaseProgress(Ease ease, float t) {
    // The negated test also sends NaN to 0, since a comparison with NaN is false.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            // Two parabolas meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InBack:
            return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutBack:
            // InBack mirrored through u: at t = 0.5 the bracket is about -0.351, so the result is
            // about 1.088.
            return 1.0f - u * u * ((kBackOvershoot + 1.0f) * u - kBackOvershoot);
    }
    return t;
}

}  // namespace Tamberlo::Engine
