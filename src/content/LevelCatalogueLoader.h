#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEpisode.h"
#include "core/GameLevelsData.h"
#include "engine/data/JsonDocument.h"

namespace Tamberlo {

/// Loads the level catalogue from assets/data/levels/E01.json .. E04.json (layout described in the .cpp).
class LevelCatalogueLoader {
public:
    /// What a load produced: the catalogue, and every problem found on the way.
    struct Result {
        std::unique_ptr<GameLevelsData>
            data;  ///< never null; levels whose key fields could not be read are left out
        std::vector<std::string> problems;  ///< each "file:line:column: message", in file order
    };

    /// The asset folder the build was configured with (the repository's assets/).
    static std::filesystem::path DefaultAssetDir();
    /// The catalogue file of an episode: assetDir/data/levels/E0n.json.
    static std::filesystem::path EpisodeFile(const std::filesystem::path& assetDir, GameEpisode episode);
    /// Loads the four episode files under assetDir.
    static Result Load(const std::filesystem::path& assetDir = DefaultAssetDir());
    /// Reads one parsed episode file into the episode's list of data, appending problems.
    static void LoadEpisode(const Engine::JsonDocument& document, GameEpisode episode, GameLevelsData& data,
                            std::vector<std::string>& problems);
};

}  // namespace Tamberlo
