#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/CustomObjectData.h"

namespace Tamberlo {

/// One route tile of a level, as authored in the level's tile chain.
struct GameTileData {
    std::int32_t tileOrder = 0;     ///< position of the tile in the route (entry i carries i)
    std::string tileName;           ///< name of a route tile template of the episode
    float startYPosition = 0.0f;    ///< authored height of the left end, world units; nothing reads it
    float endYPosition = 0.0f;      ///< authored height of the right end, world units; nothing reads it
    std::vector<std::string> sets;  ///< optional element groups under the tile's "Fixed/SETS/"
    std::vector<bool> setValues;    ///< parallel to sets: whether each group is shown
    std::vector<CustomObjectData> customObjects;  ///< extra objects placed on this tile
};

}  // namespace Tamberlo
