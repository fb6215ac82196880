/*
 * Assembles the sandbox scene in code when the registered builder is called. One layer index from
 * 0 to 5 ties the parts together: it selects the layer a camera draws, its depth, its parallax
 * factor and the anchor on the same layer. The main camera comes first because the parallax
 * followers and the director are handed pointers to it and its rig.
 */
#include "sandbox/SandboxSceneBuilder.h"

#include <string>

#include "content/scenes/GameSceneBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/camera/ParallaxFollower.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "sandbox/SandboxDirector.h"

namespace Tamberlo {

namespace {

using Engine::LayerMask;

constexpr int kLayers[6] = {LayerMask::Layer00, LayerMask::Layer01, LayerMask::Layer02,
                            LayerMask::Layer03, LayerMask::Layer04, LayerMask::Layer05};
// The sandbox shows the sky and the scenery behind the route; the foreground layer stays empty.
constexpr int kSceneryCameras[] = {2, 3, 4, 5};

// Back to front: the sky first, the route last.
float DepthOfLayer(int index) { return -static_cast<float>(index); }

}  // namespace

void SandboxSceneBuilder::Register(Engine::Runtime& runtime, const SpawnData* spawnData, int vehicleIndex,
                                   GameEpisode episode) {
    // The arguments are captured by value because the lambda runs after Register has returned. For
    // the spawn data only the pointer is copied, so the data must still exist when the scene is
    // built.
    runtime.scenes().RegisterBuilder(kSceneName, [spawnData, vehicleIndex, episode](Engine::Scene& scene) {
        Build(scene, spawnData, vehicleIndex, episode);
    });
}

SandboxDirector& SandboxSceneBuilder::Build(Engine::Scene& scene, const SpawnData* spawnData, int vehicleIndex,
                                            GameEpisode episode) {
    Engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto& mainCamera = cameraObject.AddComponent<Engine::Camera>();
    mainCamera.SetOrthographicSize(GameSceneBuilder::kBaseCameraSize);
    mainCamera.SetDepth(DepthOfLayer(1));
    // Hides the interface and layers 0, 2, 3, 4 and 5, which leaves layer 1 to this camera;
    // without the mask it would draw the scenery a second time.
    std::uint32_t hidden = LayerMask::Bit(LayerMask::UI);
    for (int i : {0, 2, 3, 4, 5}) hidden |= LayerMask::Bit(kLayers[i]);
    mainCamera.SetCullingMask(LayerMask::Everything & ~hidden);
    auto& rig = cameraObject.AddComponent<Engine::CameraRig2D>();
    rig.SetBaseSize(GameSceneBuilder::kBaseCameraSize);

    Engine::GameObject& parallax = scene.CreateGameObject("ParallaxCameras");
    for (int i : kSceneryCameras) {
        Engine::GameObject& layerCamera = scene.CreateGameObject("Camera_L0" + std::to_string(i));
        layerCamera.transform().SetParent(&parallax.transform(), false);
        layerCamera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        auto& camera = layerCamera.AddComponent<Engine::Camera>();
        camera.SetOrthographicSize(GameSceneBuilder::kBaseCameraSize);
        // Layer 5 gets depth -5 and layer 2 gets -2, both behind the main camera's -1.
        camera.SetDepth(DepthOfLayer(i));
        camera.SetCullingMask(LayerMask::Bit(kLayers[i]));
        auto& follower = layerCamera.AddComponent<Engine::ParallaxFollower>();
        follower.target = &mainCamera;
        follower.factor = GameSceneBuilder::kLayerFactors[i];
        // Vertical following is all or nothing: a factor of 0.4 gives 1, a factor of 0 gives 0.
        follower.verticalFactor = follower.factor > 0.0f ? 1.0f : 0.0f;
    }

    Engine::GameObject& directorObject = scene.CreateGameObject("SandboxDirector");
    auto& director = directorObject.AddComponent<SandboxDirector>();
    director.spawnData = spawnData;
    director.cameraRig = &rig;
    director.startVehicleIndex = vehicleIndex;
    director.startEpisode = episode;
    // Starts at 1, so slot 0 of the anchors isn't set here.
    for (int i = 1; i < 6; ++i) {
        Engine::GameObject& anchor = scene.CreateGameObject("Anchor_L0" + std::to_string(i));
        anchor.SetLayer(kLayers[i]);
        director.anchors[static_cast<std::size_t>(i)] = &anchor.transform();
    }
    return director;
}

}  // namespace Tamberlo
