#pragma once

namespace Tamberlo::Engine {

/// Margins on the four sides of a rectangle, canvas units.
struct RectOffset {
    float left = 0.0f;    ///< canvas units
    float right = 0.0f;   ///< canvas units
    float top = 0.0f;     ///< canvas units
    float bottom = 0.0f;  ///< canvas units

    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace Tamberlo::Engine
