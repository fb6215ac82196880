#pragma once

#include <cstdint>
#include <string>

namespace Tamberlo {

/// One repeating scenery tile of an episode and the parallax layer it is drawn on.
struct ParallaxLayerArt {
    std::int32_t layer = 0;  ///< the scene layer: 4 far, 3, 2 near, 0 foreground
    std::string sprite;      ///< the tile's sprite name; its left and right edges match
};

}  // namespace Tamberlo
