/*
 * Loads the game's real content into a test runtime and can build a bare level scene from it. The
 * constructor resets the settings, installs the sprites, then registers object, vehicle and tile
 * templates; the tile step also fills the spawn data and needs the vehicle catalogue read just
 * before. Problems are collected for the tests to inspect. `Build` and `BuildLevelScene` then work
 * from those templates and that spawn data.
 */
#include "support/ContentRuntime.h"

#include <stdexcept>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "content/art/SpriteLibrary.h"
#include "content/tiles/TileTemplates.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/LevelTasksController.h"
#include "core/RouteGenerationMode.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/Prefab.h"
#include "level/GameSpawner.h"

namespace Tamberlo::Testing {

ContentRuntime::ContentRuntime() : channels_(GameChannels::CreateIn(test_.runtime().assets())) {
    GameSettings::ResetToInitialValues();
    artProblems_ = SpriteLibrary::Install(test_.runtime().assets());
    GameContent::RegisterObjectTemplates(test_.runtime(), channels_);
    const auto catalog = VehicleCatalogLoader::Load(test_.runtime().assets());
    vehicleProblems_ = catalog.problems;
    VehicleTemplates::Register(test_.runtime(), channels_, catalog.vehicles);
    problems_ = TileTemplates::Load(test_.runtime(), channels_, spawnData_, catalog.vehicles,
                                    LevelCatalogueLoader::DefaultAssetDir());
}

// The settings are static and outlive this object, so they are put back for the next test.
ContentRuntime::~ContentRuntime() { GameSettings::ResetToInitialValues(); }

Engine::GameObject& ContentRuntime::Build(const std::string& name) {
    const Engine::Prefab* prefab = runtime().resources().Load(TileTemplates::PrefabPath(name));
    if (!prefab)
        throw std::logic_error("no template " + name);
    return runtime().Instantiate(*prefab);
}

// The scene keeps pointers to `levels` and to this object's spawn data, so both must outlive it.
// The episode and level are set first, for the objects that come alive below.
void ContentRuntime::BuildLevelScene(const GameLevelsData& levels, GameEpisode episode, int levelNum) {
    GameSettings::SetCurrentEpisode(episode);
    GameSettings::SetCurrentLevel(levelNum);
    for (const char* name : {"Anchor_L00", "Anchor_L01", "Anchor_L02", "Anchor_L03", "Anchor_L05"})
        test_.CreateObject(name);
    Engine::GameObject& camera = test_.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Engine::Camera>();
    camera.AddComponent<Engine::CameraRig2D>();
    Engine::GameObject& game = test_.CreateObject("GameController");
    // Inactive while its components are added and their fields filled, so that they start with the
    // level data in place. The spawner below is handled the same way, and comes last because it
    // works with the objects made here.
    game.SetActive(false);
    game.AddComponent<LevelTasksController>().gameLevelsData = &levels;
    auto& controller = game.AddComponent<GameController>();
    controller.gameLevelsData = &levels;
    controller.routeGenerationMode = RouteGenerationMode::ROUTE_GENERATE_ALL_TILES;
    game.SetActive(true);
    Engine::GameObject& spawnerObject = test_.CreateObject("GameSpawner");
    spawnerObject.SetActive(false);
    spawnerObject.AddComponent<GameSpawner>().spawnData = &spawnData_;
    spawnerObject.SetActive(true);
}

}  // namespace Tamberlo::Testing
