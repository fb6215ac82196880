/*
 * Finds templates by scanning a list in order, either the route list or the one a layer name
 * selects. A failed lookup is reported only by null, so callers have to test the result.
 */
#include "level/EpisodeSpawnData.h"

#include "engine/core/Prefab.h"

namespace Tamberlo {

const Engine::Prefab* EpisodeSpawnData::FindByName(const PrefabList& list, std::string_view name) {
    for (const Engine::Prefab* prefab : list)
        if (prefab && prefab->name() == name)
            return prefab;
    return nullptr;
}

const Engine::Prefab* EpisodeSpawnData::GetTileRouteByName(std::string_view _name) const {
    return FindByName(tileRoutesLayer01, _name);
}

// The pointer refers to the member itself, so it is valid only as long as this record lives.
const EpisodeSpawnData::PrefabList* EpisodeSpawnData::GetPrefabsByLayer(std::string_view layerName) const {
    if (layerName == "Layer_00")
        return &prefabsLayer00;
    if (layerName == "Layer_02")
        return &prefabsLayer02;
    if (layerName == "Layer_03")
        return &prefabsLayer03;
    if (layerName == "Layer_04")
        return &prefabsLayer04;
    if (layerName == "Layer_05")
        return &prefabsLayer05;
    return nullptr;
}

const Engine::Prefab* EpisodeSpawnData::GetPrefabByLayerAndName(std::string_view _layerName,
                                                                std::string_view _name) const {
    const PrefabList* list = GetPrefabsByLayer(_layerName);
    // An unknown layer and an unknown name both end in null and cannot be told apart.
    return list ? FindByName(*list, _name) : nullptr;
}

}  // namespace Tamberlo
