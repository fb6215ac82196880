#pragma once

#include <string_view>
#include <vector>

#include "core/GameEpisode.h"
#include "engine/core/Asset.h"
#include "level/EpisodeSpawnData.h"

namespace Tamberlo::Engine {
class Prefab;
}

namespace Tamberlo {

class VehicleData;

/// The catalogue of templates from which levels are assembled: per-episode scenery and route tiles,
/// the objects that route tiles may carry, the vehicles and the loads they carry.
class SpawnData : public Engine::Asset {
public:
    /// Registry name under which the game keeps its spawn data.
    static constexpr const char* kAssetName = "SpawnData";

    std::vector<const Engine::Prefab*> commonPrefabs;    ///< templates route tiles place as custom objects
    std::vector<EpisodeSpawnData> episodeSpawnDataList;  ///< one record per episode
    std::vector<VehicleData*> vehicles;                  ///< the vehicles in vehicle-index order
    std::vector<const Engine::Prefab*> deliveryItems;    ///< loads carried in secure-delivery levels

    /// The first record of episode, null when none.
    const EpisodeSpawnData* GetEpisodeSpawnData(GameEpisode episode) const;
    /// The vehiclePrefab of the vehicle at vehicleIndex; null outside 0 .. vehicles.size() - 1.
    const Engine::Prefab* GetVehiclePrefab(int vehicleIndex) const;
    /// The first common template named prefabName (exact), null when none.
    const Engine::Prefab* GetCommonPrefabByName(std::string_view prefabName) const;
};

}  // namespace Tamberlo
