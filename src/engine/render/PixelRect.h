#pragma once

namespace Tamberlo::Engine {

/// An axis-aligned rectangle of target pixels (origin top-left, y down).
struct PixelRect {
    int x = 0;       ///< left edge, pixels
    int y = 0;       ///< top edge, pixels
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

}  // namespace Tamberlo::Engine
