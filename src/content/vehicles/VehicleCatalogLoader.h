#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetRegistry.h"
#include "engine/data/JsonDocument.h"

namespace Tamberlo {

class VehicleBodyData;
class VehicleData;

/// Loads the vehicle catalogue (assets/data/vehicles.json, layout described in the .cpp) into tuning
/// records and body descriptions owned by an asset registry. The vehicles are registered only when the
/// whole file reads cleanly: a vehicle's place in the list is its index in the stored progress, so
/// leaving a broken one out would shift every vehicle after it.
class VehicleCatalogLoader {
public:
    /// What a load produced.
    struct Result {
        std::vector<VehicleData*>
            vehicles;  ///< in vehicle-index order, owned by the registry; empty on problems
        std::vector<std::string> problems;  ///< each "file:line:column: message", in file order
    };

    /// The catalogue the build was configured with: the repository's assets/data/vehicles.json.
    static std::filesystem::path DefaultFile();
    /// The catalogue under an asset folder: assetDir/data/vehicles.json.
    static std::filesystem::path CatalogFile(const std::filesystem::path& assetDir);
    /// Reads a catalogue file into registry.
    static Result Load(Engine::AssetRegistry& registry, const std::filesystem::path& file = DefaultFile());
    /// Reads a parsed catalogue into registry.
    static Result Load(Engine::AssetRegistry& registry, const Engine::JsonDocument& document);

    /// Registry name of the tuning record of the vehicle with an index ("VehicleData/0").
    static std::string DataAssetName(int index);
    /// Registry name of the body of the vehicle with a name ("VehicleBody/Pickup").
    static std::string BodyAssetName(std::string_view vehicleName);
    /// Registry name of a wheel material named in the catalogue ("VehicleMaterial/Rubber").
    static std::string MaterialAssetName(std::string_view materialName);
    /// The body registered for a vehicle, null when none.
    static VehicleBodyData* FindBody(const Engine::AssetRegistry& registry, const VehicleData& vehicle);
};

}  // namespace Tamberlo
