/*
 * Looks up levels by episode and number, and lets authoring code replace or append them. Each
 * operation first picks the episode's list through one shared switch, then scans it in order.
 * Lookups hand out plain pointers while the lists keep ownership.
 */
#include "core/GameLevelsData.h"

#include "engine/core/ArgumentOutOfRangeError.h"

namespace Tamberlo {

GameLevelData* GameLevelsData::GetGameLevelData(GameEpisode _episode, int _levelNum) const {
    const LevelList* list = GetListByEpisode(_episode);
    if (list == nullptr)
        return nullptr;
    for (const auto& level : *list) {
        if (level != nullptr && level->levelNum == _levelNum)
            return level.get();
    }
    return nullptr;
}

GameLevelData* GameLevelsData::GetLevelData(GameEpisode _episode, int _levelNum) const {
    return GetGameLevelData(_episode, _levelNum);
}

GameLevelsData::LevelList* GameLevelsData::GetListByEpisode(GameEpisode _episode) {
    // Reuses the const overload so the switch exists once; the cast only removes the const that
    // was added to a non-const object here.
    return const_cast<LevelList*>(static_cast<const GameLevelsData*>(this)->GetListByEpisode(_episode));
}

const GameLevelsData::LevelList* GameLevelsData::GetListByEpisode(GameEpisode _episode) const {
    switch (_episode) {
        case GameEpisode::E01:
            return &levelsE01;
        case GameEpisode::E02:
            return &levelsE02;
        case GameEpisode::E03:
            return &levelsE03;
        case GameEpisode::E04:
            return &levelsE04;
        default:
            return nullptr;
    }
}

void GameLevelsData::AddLevelData(GameEpisode _episode, std::unique_ptr<GameLevelData> _newGameLevelData) {
    LevelList* list = GetListByEpisode(_episode);
    if (list == nullptr)
        throw Engine::ArgumentOutOfRangeError("_episode");
    // Checked after the episode, so an episode without a list throws even when the level is null.
    if (_newGameLevelData == nullptr)
        return;
    for (auto& entry : *list) {
        if (entry == nullptr)
            break;
        if (entry->levelNum == _newGameLevelData->levelNum) {
            // Destroys the replaced level, so pointers to it from earlier lookups become invalid.
            entry = std::move(_newGameLevelData);
            return;
        }
    }
    list->push_back(std::move(_newGameLevelData));
}

}  // namespace Tamberlo
