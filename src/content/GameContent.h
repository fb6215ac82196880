#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

struct GameChannels;

/// Puts the game into a runtime: loads the authored data, creates the shared channel assets,
/// registers the templates and the scene builders, and builds the persistent scene.
class GameContent {
public:
    /// Registry name of the level catalogue asset.
    static constexpr const char* kGameLevelsData = "GameLevelsData";

    /// Loads everything under assetDir and registers it. Returns every problem found in the data
    /// ("file:line:column: message"); the game can still run with what did load.
    /// A catalogue already in the registry (tests put one there) is kept.
    /// Registers every template of the level objects (collectables, end zones, breakables, contact
    /// behaviours, the police car and the chase zone, the pig) with the shared channels wired in; tiles
    /// place them by path, so they come before the tiles.
    static void RegisterObjectTemplates(Engine::Runtime& runtime, const GameChannels& channels);
    static std::vector<std::string> Install(Engine::Runtime& runtime, const std::filesystem::path& assetDir);
    /// Builds the objects of the persistent scene (the scene controller). Its first frame loads
    /// the first content scene.
    static void BuildPersistentScene(Engine::Runtime& runtime);
};

}  // namespace Tamberlo
