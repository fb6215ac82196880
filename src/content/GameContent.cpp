/*
 * Fills a runtime in two steps that the caller runs separately: one loads data and registers
 * templates and scene builders, the other creates the objects of the persistent scene. The asset
 * registry is the shared state: loaders put their results there, and later loaders and the scene
 * builders read them back. Problems from each loader are gathered in one list instead of stopping
 * the run, so a broken file does not keep the next loader from being tried.
 */
#include "content/GameContent.h"

#include "content/LevelCatalogueLoader.h"
#include "content/art/SpriteLibrary.h"
#include "content/breakables/BreakableTemplates.h"
#include "content/cargo/CargoTemplates.h"
#include "content/contact/ContactTemplates.h"
#include "content/police/PoliceTemplates.h"
#include "content/hud/TranslationTables.h"
#include "content/sound/SoundTemplates.h"
#include "content/objects/ObjectTemplates.h"
#include "content/tiles/TileTemplates.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"
#include "content/scenes/GameSceneBuilder.h"
#include "content/scenes/MenuSceneBuilder.h"
#include "content/scenes/PromoSceneBuilder.h"
#include "core/GameChannels.h"
#include "core/GameLevelsData.h"
#include "level/SpawnData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "shell/SceneController.h"

namespace Tamberlo {

void GameContent::RegisterObjectTemplates(Engine::Runtime& runtime, const GameChannels& channels) {
    ObjectTemplates::Register(runtime, channels);
    BreakableTemplates::Register(runtime, channels);
    ContactTemplates::Register(runtime, channels);
    PoliceTemplates::Register(runtime, channels);
    CargoTemplates::Register(runtime, channels);
}

std::vector<std::string> GameContent::Install(Engine::Runtime& runtime, const std::filesystem::path& assetDir) {
    std::vector<std::string> problems;
    auto& assets = runtime.assets();
    const GameChannels channels = GameChannels::CreateIn(assets);

    // Only a missing catalogue is loaded from disk, so one registered beforehand wins and its
    // episode files are not read.
    if (!assets.Get<GameLevelsData>(kGameLevelsData)) {
        LevelCatalogueLoader::Result catalogue = LevelCatalogueLoader::Load(assetDir);
        problems.insert(problems.end(), catalogue.problems.begin(), catalogue.problems.end());
        assets.Add<GameLevelsData>(kGameLevelsData, std::move(catalogue.data));
    }
    // Fetched again because the loaded catalogue was moved into the registry. The pointer serves
    // both cases, the catalogue that was already there and the one just added.
    const GameLevelsData* levels = assets.Get<GameLevelsData>(kGameLevelsData);

    const auto artProblems = SpriteLibrary::Install(assets, assetDir / "sprites" / "sprites.json");
    problems.insert(problems.end(), artProblems.begin(), artProblems.end());
    const auto termProblems = TranslationTables::Install(runtime, assetDir);
    problems.insert(problems.end(), termProblems.begin(), termProblems.end());

    // Objects first: tiles place coins and other objects by their template paths.
    RegisterObjectTemplates(runtime, channels);
    // The vehicle list is needed twice below, by the vehicle templates and by the tiles, so it is
    // loaded once and before both.
    auto vehicles = VehicleCatalogLoader::Load(assets, VehicleCatalogLoader::CatalogFile(assetDir));
    problems.insert(problems.end(), vehicles.problems.begin(), vehicles.problems.end());
    VehicleTemplates::Register(runtime, channels, vehicles.vehicles);
    // Get or create: an existing spawn data asset is reused, and the tile loader and the game
    // scene builder then work on the same object.
    SpawnData* spawnData = assets.Get<SpawnData>(SpawnData::kAssetName);
    if (!spawnData) spawnData = &assets.Create<SpawnData>(SpawnData::kAssetName);
    const auto tileProblems = TileTemplates::Load(runtime, channels, *spawnData, vehicles.vehicles, assetDir);
    problems.insert(problems.end(), tileProblems.begin(), tileProblems.end());

    auto& scenes = runtime.scenes();
    scenes.RegisterBuilder("AdScene", [](Engine::Scene& scene) { PromoSceneBuilder::Build(scene); });
    scenes.RegisterBuilder("MenuScene", [](Engine::Scene& scene) { MenuSceneBuilder::Build(scene); });
    // The channels are captured by value because the local ends with this call, while the builder
    // runs later. The other two captures are plain pointers, so both assets must stay registered
    // as long as this scene can be built.
    scenes.RegisterBuilder("GameScene", [channels, levels, spawnData](Engine::Scene& scene) {
        GameSceneBuilder::Build(scene, channels, levels, spawnData);
    });
    return problems;
}

void GameContent::BuildPersistentScene(Engine::Runtime& runtime) {
    Engine::Scene& persistent = runtime.scenes().persistentScene();
    // The sound manager and the music exist before the scene controller starts the menu theme.
    SoundTemplates::Install(runtime, GameChannels::CreateIn(runtime.assets()));
    Engine::GameObject& controller = persistent.CreateGameObject("SceneController");
    controller.AddComponent<SceneController>();
}

}  // namespace Tamberlo
