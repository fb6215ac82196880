#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Tamberlo::Engine {
class Runtime;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;
class SpawnData;
class VehicleData;

/// Builds the layer tiles of every episode from assets/data/tiles/E0n.json as templates, registers them
/// under "Tiles/<name>" and fills the spawn data from assets/data/spawn.json (layout in the .cpp).
class TileTemplates {
public:
    /// Tag of the route's ground colliders.
    static constexpr const char* kGroundTag = "Ground";
    /// Name of the child of a tile that holds its ground.
    static constexpr const char* kGroundNode = "Ground";
    /// Name of the child of a tile that holds the ground going on past its right end ("runOut").
    static constexpr const char* kRunOutNode = "RunOut";

    /// Resource path of the tile template with a name ("Tiles/E01_L01_Flat01").
    static std::string PrefabPath(std::string_view tileName);
    /// The spawn data file under an asset folder: assetDir/data/spawn.json.
    static std::filesystem::path SpawnFile(const std::filesystem::path& assetDir);
    /// The tile file of an episode code ("E01") under an asset folder: assetDir/data/tiles/E01.json.
    static std::filesystem::path TileFile(const std::filesystem::path& assetDir,
                                          std::string_view episodeCode);

    /// Loads the repository's tiles and spawn data into the runtime and spawnData; every problem found is
    /// logged as an error ("file:line:column: message").
    static void Register(Engine::Runtime& runtime, const GameChannels& channels, SpawnData& spawnData,
                         const std::vector<VehicleData*>& vehicles);
    /// The same from the files under assetDir; returns the problems instead of logging them. Tiles with
    /// problems are left out; the rest is registered.
    static std::vector<std::string> Load(Engine::Runtime& runtime, const GameChannels& channels,
                                         SpawnData& spawnData, const std::vector<VehicleData*>& vehicles,
                                         const std::filesystem::path& assetDir);
};

}  // namespace Tamberlo
