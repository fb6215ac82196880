#pragma once

#include <memory>
#include <vector>

#include "core/GameEpisode.h"
#include "core/GameLevelData.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// The level catalogue: the levels of each of the four episodes, which it owns.
class GameLevelsData : public Engine::Asset {
public:
    /// The levels of one episode; a null entry is a missing level.
    using LevelList = std::vector<std::unique_ptr<GameLevelData>>;

    LevelList levelsE01;  ///< levels of E01
    LevelList levelsE02;  ///< levels of E02
    LevelList levelsE03;  ///< levels of E03
    LevelList levelsE04;  ///< levels of E04

    /// The first level of the episode's list whose levelNum equals _levelNum; null when none matches or for
    /// UNDEFINED.
    GameLevelData* GetGameLevelData(GameEpisode _episode, int _levelNum) const;
    /// Same lookup as GetGameLevelData.
    GameLevelData* GetLevelData(GameEpisode _episode, int _levelNum) const;
    /// The episode's list; null for UNDEFINED or any other value.
    LevelList* GetListByEpisode(GameEpisode _episode);
    /// The episode's list; null for UNDEFINED or any other value.
    const LevelList* GetListByEpisode(GameEpisode _episode) const;
    /// Authoring aid: replaces the first entry with the same levelNum met before the first missing entry,
    /// else appends. Throws ArgumentOutOfRangeError("_episode") when the episode has no list.
    void AddLevelData(GameEpisode _episode, std::unique_ptr<GameLevelData> _newGameLevelData);
};

}  // namespace Tamberlo
