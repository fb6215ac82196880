/*
 * Creates the objects of the driving scene and hands them the channels and data they share. The
 * main camera is made first and draws the route, while five more cameras follow it at their own
 * share of its travel to give parallax. After them come the layer anchors, the spawner, the game
 * controller object and finally the screen. The components talk through the channels passed in, so
 * giving two of them different channels would cut them off from each other.
 */
#include "content/scenes/GameSceneBuilder.h"

#include <string>

#include "content/ui/GameScreenBuilder.h"
#include "editor/ShowLevelParams.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/GameTimerController.h"
#include "core/LevelTasksController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/camera/ParallaxFollower.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "level/GameSpawner.h"
#include "level/ParallaxCameraController.h"

namespace Tamberlo {

namespace {

using Engine::LayerMask;

// Maps a parallax index to its engine layer. The camera slots and kLayerFactors use the same
// index, so all three must keep the same order.
constexpr int kLayers[6] = {LayerMask::Layer00, LayerMask::Layer01, LayerMask::Layer02,
                            LayerMask::Layer03, LayerMask::Layer04, LayerMask::Layer05};

// Back to front: the sky first, the foreground layer over the route.
float DepthOfLayer(int index) { return index == 0 ? 1.0f : -static_cast<float>(index); }

// Puts one zero before the number, which gives two digits only for indices below 10.
std::string LayerCode(int index) { return "0" + std::to_string(index); }

}  // namespace

void GameSceneBuilder::Build(Engine::Scene& scene, const GameChannels& channels, const GameLevelsData* levels,
                             const SpawnData* spawnData) {
    // The camera comes first: the game controller looks it up when it is created.
    Engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& mainCamera = cameraObject.AddComponent<Engine::Camera>();
    mainCamera.SetOrthographicSize(kBaseCameraSize);
    mainCamera.SetDepth(DepthOfLayer(1));
    // Written as everything except the other parallax layers and the UI, so the main camera also
    // draws objects on layers not named here, besides the route's.
    mainCamera.SetCullingMask(LayerMask::Everything & ~(LayerMask::Bit(LayerMask::Layer00) | LayerMask::Bit(LayerMask::Layer02) |
                                                        LayerMask::Bit(LayerMask::Layer03) | LayerMask::Bit(LayerMask::Layer04) |
                                                        LayerMask::Bit(LayerMask::Layer05) | LayerMask::Bit(LayerMask::UI)));
    auto& rig = cameraObject.AddComponent<Engine::CameraRig2D>();
    // The rig gets the same base size as the camera, so its zooming starts from the view set
    // above.
    rig.SetBaseSize(kBaseCameraSize);

    Engine::GameObject& parallaxObject = scene.CreateGameObject("ParallaxCameras");
    auto& parallax = parallaxObject.AddComponent<ParallaxCameraController>();
    // Addresses of the controller's camera fields, so the loop can fill six separate members by
    // index.
    Engine::Camera** slots[6] = {&parallax.parallaxCameraLayer00, &parallax.parallaxCameraLayer01,
                                 &parallax.parallaxCameraLayer02, &parallax.parallaxCameraLayer03,
                                 &parallax.parallaxCameraLayer04, &parallax.parallaxCameraLayer05};
    for (int i = 0; i < 6; ++i) {
        // The route is drawn by the main camera itself, which needs no follower: its share of the
        // travel is 1.
        if (i == 1) {
            *slots[i] = &mainCamera;
            continue;
        }
        Engine::GameObject& layerCamera = scene.CreateGameObject("Camera_L" + LayerCode(i));
        layerCamera.transform().SetParent(&parallaxObject.transform(), false);
        layerCamera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& camera = layerCamera.AddComponent<Engine::Camera>();
        camera.SetOrthographicSize(kBaseCameraSize);
        // Gives 1 for layer 0 and -2 to -5 for layers 2 to 5, with the main camera at -1 between
        // them.
        camera.SetDepth(DepthOfLayer(i));
        // One layer only. As the main camera's mask leaves these layers out, none of them is drawn
        // twice.
        camera.SetCullingMask(LayerMask::Bit(kLayers[i]));
        auto& follower = layerCamera.AddComponent<Engine::ParallaxFollower>();
        follower.target = &mainCamera;
        follower.factor = kLayerFactors[i];
        // Sideways travel is scaled, but vertical travel is followed fully or not at all. When the
        // main camera moves 10 units along and 2 up, layer 2 moves 6 along and 2 up, while layer
        // 5, with factor 0, stays still.
        follower.verticalFactor = kLayerFactors[i] > 0.0f ? 1.0f : 0.0f;
        *slots[i] = &camera;
    }

    // Each anchor carries the layer that one of the cameras above draws.
    for (int i : {5, 4, 3, 2, 1, 0}) {
        Engine::GameObject& anchor = scene.CreateGameObject("Anchor_L" + LayerCode(i));
        anchor.SetLayer(kLayers[i]);
    }

    Engine::GameObject& spawnerObject = scene.CreateGameObject("GameSpawner");
    auto& spawner = spawnerObject.AddComponent<GameSpawner>();
    spawner.spawnData = spawnData;
    spawner._gameStateChannel = channels.gameState;

    // Must come after the main camera, which the controller looks up.
    BuildGameController(scene, channels, levels);

    // The screen: the director, the heads-up display, the driving controls and the popups' canvas.
    GameScreenBuilder::Build(scene, channels);
    Editor::ShowLevelParams::Install(scene, channels);
}

// Puts the timer, the tasks and the controller on one object, the controller last, when the other
// two are already there. The tasks and the controller get the same level data, and the timer and
// the controller the same game-ended channel, so they work from one state. The data is passed on
// without a null check.
GameController& GameSceneBuilder::BuildGameController(Engine::Scene& scene, const GameChannels& channels,
                                                      const GameLevelsData* levels) {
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
    // Sets the route mode explicitly for each game object built here.
    controller.routeGenerationMode = RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE;
    return controller;
}

}  // namespace Tamberlo
