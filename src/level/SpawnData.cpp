/*
 * Looks up spawn templates by episode, index or name, and answers a failed lookup with null, which
 * callers must check.
 */
#include "level/SpawnData.h"

#include "engine/core/Prefab.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {

const EpisodeSpawnData* SpawnData::GetEpisodeSpawnData(GameEpisode episode) const {
    for (const EpisodeSpawnData& record : episodeSpawnDataList)
        if (record.episode == episode)
            return &record;
    return nullptr;
}

const Engine::Prefab* SpawnData::GetVehiclePrefab(int vehicleIndex) const {
    // With three vehicles, 0 to 2 pass; checking for negatives first keeps the later cast to
    // size_t from wrapping.
    if (vehicleIndex < 0 || vehicleIndex >= static_cast<int>(vehicles.size()))
        return nullptr;
    const VehicleData* vehicle = vehicles[static_cast<std::size_t>(vehicleIndex)];
    return vehicle ? vehicle->vehiclePrefab : nullptr;
}

const Engine::Prefab* SpawnData::GetCommonPrefabByName(std::string_view prefabName) const {
    return EpisodeSpawnData::FindByName(commonPrefabs, prefabName);
}

}  // namespace Tamberlo
