#pragma once

#include <cstdint>

namespace Tamberlo::Engine {

/// Shape of a tween's progress over its duration.
enum class Ease : std::int32_t {
    Linear = 0,     ///< constant speed
    InQuad = 1,     ///< starts slow, t²
    OutQuad = 2,    ///< ends slow, 1 − (1 − t)²
    InOutQuad = 3,  ///< slow at both ends
    InCubic = 4,    ///< starts slower, t³
    OutCubic = 5,   ///< ends slower, 1 − (1 − t)³
    InBack = 6,     ///< pulls back below 0 before moving
    OutBack = 7,    ///< overshoots past 1 and settles back
};

/// The enumerator's name ("Linear", "OutBack", ...).
const char* ToString(Ease ease);

/// Eased progress for linear progress t in 0..1 (t outside is clamped). Exactly 0 at 0 and 1 at 1;
/// the Back shapes leave 0..1 in between.
float EaseProgress(Ease ease, float t);

}  // namespace Tamberlo::Engine
