#include "content/scenes/GameSceneBuilder.h"

#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameTimerController.h"
#include "core/LevelTasksController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Tamberlo {

void GameSceneBuilder::Build(Engine::Scene& scene, const GameChannels& channels, const GameLevelsData* levels) {
    // The camera comes first: the game controller looks it up when it is created.
    Engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<Engine::Camera>();
    cameraObject.AddComponent<Engine::CameraRig2D>();

    Engine::GameObject& game = scene.CreateGameObject("GameController");
    auto& timer = game.AddComponent<GameTimerController>();
    timer._gameEndedChannel = channels.gameEnded;

    auto& tasks = game.AddComponent<LevelTasksController>();
    tasks.gameLevelsData = levels;
    tasks._itemCollectChannel = channels.itemCollect;
    tasks._destroyActionChannel = channels.destroyAction;
    tasks._evolutionChannel = channels.evolution;

    auto& controller = game.AddComponent<GameController>();
    controller.gameLevelsData = levels;
    controller._gameEndedChannel = channels.gameEnded;
    controller._gameStateChannel = channels.gameState;
    controller.routeGenerationMode = RouteGenerationMode::ROUTE_GENERATE_ALL_TILES;
}

}  // namespace Tamberlo
