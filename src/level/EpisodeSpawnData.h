#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/GameEpisode.h"
#include "level/GameLayerAnchorValuesData.h"

namespace Tamberlo::Engine {
class Prefab;
}

namespace Tamberlo {

/// The templates one episode is assembled from: the scenery of each layer, the route tiles and the
/// positions of the layer anchors.
class EpisodeSpawnData {
public:
    /// A list of object templates; entries are owned by the runtime's Resources.
    using PrefabList = std::vector<const Engine::Prefab*>;

    std::string name;                                 ///< label for the author; nothing reads it
    GameEpisode episode = GameEpisode::UNDEFINED;     ///< the episode this record serves
    GameLayerAnchorValuesData layerAnchorValuesData;  ///< local positions of the layer anchors
    PrefabList prefabsLayer00;                        ///< scenery tiles of "Layer_00"
    PrefabList tileRoutesLayer01;                     ///< route tiles of "Layer_01"
    PrefabList prefabsLayer02;                        ///< scenery tiles of "Layer_02"
    PrefabList prefabsLayer03;                        ///< scenery tiles of "Layer_03"
    PrefabList prefabsLayer04;                        ///< scenery tiles of "Layer_04"
    PrefabList prefabsLayer05;                        ///< the sky layer: the episode's sun and sky

    /// The route tiles (tileRoutesLayer01 itself).
    const PrefabList& GetTileRoutes() const { return tileRoutesLayer01; }
    /// The first route tile named _name (exact), null when none.
    const Engine::Prefab* GetTileRouteByName(std::string_view _name) const;
    /// The list of "Layer_00", "Layer_02", "Layer_03", "Layer_04" or "Layer_05"; null for any other name,
    /// "Layer_01" included.
    const PrefabList* GetPrefabsByLayer(std::string_view layerName) const;
    /// The first template named _name in the list of a scenery layer; null when absent or when the layer
    /// has no list.
    const Engine::Prefab* GetPrefabByLayerAndName(std::string_view _layerName, std::string_view _name) const;

    /// The first non-null template of list whose name equals name exactly, null when none.
    static const Engine::Prefab* FindByName(const PrefabList& list, std::string_view name);
};

}  // namespace Tamberlo
