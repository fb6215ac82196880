/*
 * Finds a route tile by its tileOrder value, whatever its position in the list.
 */
#include "core/GameLevelData.h"

namespace Tamberlo {

const GameTileData* GameLevelData::GetTileDataByOrder(int _tileOrder) const {
    for (const GameTileData& tile : tileChainList) {
        if (tile.tileOrder == _tileOrder)
            return &tile;
    }
    return nullptr;
}

}  // namespace Tamberlo
