#pragma once

namespace Tamberlo::Engine {

/// A closed range of values that a random pick is drawn from (min may equal max).
struct FloatRange {
    float min = 0.0f;  ///< smallest value
    float max = 0.0f;  ///< largest value
};

}  // namespace Tamberlo::Engine
