#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/GameEpisode.h"
#include "core/LevelTasks.h"
#include "level/GameTileData.h"

namespace Tamberlo {

/// One level of the catalogue: its route tiles, its tasks, the vehicle start and the camera's zoom limits.
class GameLevelData {
public:
    int rawLevelNum = 0;  ///< a second level number kept with the level; nothing reads it
    int levelNum = 0;     ///< level number within its episode, 1 to 20; the lookup key
    GameEpisode episode = GameEpisode::UNDEFINED;  ///< the level's episode (the list it sits in decides)
    std::vector<GameTileData> tileChainList;       ///< the route tiles in order
    LevelTasks levelTasks;                         ///< the level's tasks
    glm::vec3 vehicleStartPosition{0.0f, 0.0f,
                                   0.0f};  ///< local position of the vehicle at start, world units
    float zoomInValue = 1.2f;              ///< most zoom-in of the speed-based camera zoom
    float zoomOutValue = 1.5f;             ///< most zoom-out of the speed-based camera zoom

    /// The first tile whose tileOrder equals _tileOrder, or null.
    const GameTileData* GetTileDataByOrder(int _tileOrder) const;
};

}  // namespace Tamberlo
