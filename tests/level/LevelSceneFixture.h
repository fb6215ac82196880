#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameLevelData.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/GameStateChannel.h"
#include "core/LevelTasksController.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/EdgeCollider2D.h"
#include "level/GameSpawner.h"
#include "level/ParallaxCameraController.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {

/// What a test tile template holds.
struct TestTile {
    std::string name;               ///< template name, "E01_L01_..." style
    float width = 20.0f;            ///< tileWidth, world units
    float startY = 0.0f;            ///< startYPosition, world units
    float endY = 0.0f;              ///< endYPosition, world units
    std::vector<std::string> sets;  ///< nodes made under "Fixed/SETS/"
    bool alwaysShown = false;       ///< the tile's alwaysShown
    bool ground = false;            ///< a "Ground" child with a straight chain from start to end height
};

/// The scene a level is assembled in: layer anchors, the main camera with its rig, optionally a game
/// controller, the per-layer cameras and the spawner, plus spawn data and a one-level catalogue.
/// Everything game-static that the classes read is reset on entry and exit.
class LevelSceneFixture {
public:
    /// Half the visible width of every layer camera, world units (size 5 at aspect 2).
    static constexpr float kHalfViewWidth = 10.0f;

    explicit LevelSceneFixture(std::uint64_t seed = 1) : test_(1.0f / 60.0f, seed) {
        GameSettings::ResetToInitialValues();
        GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
        levels_ = std::make_unique<GameLevelsData>();
        auto level = std::make_unique<GameLevelData>();
        level->levelNum = 1;
        level->episode = GameEpisode::E01;
        level_ = level.get();
        levels_->levelsE01.push_back(std::move(level));
        GameSettings::SetCurrentEpisode(GameEpisode::E01);
        GameSettings::SetCurrentLevel(1);

        for (const char* name : {"Anchor_L00", "Anchor_L01", "Anchor_L02", "Anchor_L03", "Anchor_L05"})
            anchors_.push_back(&test_.CreateObject(name));
        Engine::GameObject& camera = test_.CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<Engine::Camera>();
        rig_ = &camera.AddComponent<Engine::CameraRig2D>();
    }
    ~LevelSceneFixture() { GameSettings::ResetToInitialValues(); }

    TestRuntime& test() { return test_; }
    Engine::Runtime& runtime() { return test_.runtime(); }
    SpawnData& spawnData() { return spawnData_; }
    GameStateChannel& stateChannel() { return stateChannel_; }
    GameLevelData& level() { return *level_; }
    Engine::CameraRig2D& rig() { return *rig_; }

    /// Anchor of layer 0, 1, 2, 3 or 5.
    Engine::Transform& Anchor(int layer) {
        const int index = layer == 5 ? 4 : layer;
        return anchors_[static_cast<std::size_t>(index)]->transform();
    }

    /// A template kept for the fixture's lifetime.
    const Engine::Prefab* MakePrefab(std::string name, Engine::Prefab::Builder builder = {}) {
        prefabs_.emplace_back(std::move(name), std::move(builder));
        return &prefabs_.back();
    }

    /// A plain tile template (see MakeTile(TestTile)).
    const Engine::Prefab* MakeTile(std::string name, float width = 20.0f, float startY = 0.0f,
                                   float endY = 0.0f) {
        TestTile tile;
        tile.name = std::move(name);
        tile.width = width;
        tile.startY = startY;
        tile.endY = endY;
        return MakeTile(std::move(tile));
    }

    /// A tile template: root with a TilingSystem and the "Deco", "Fixed" ("Fixed/SETS/<set>") and "Custom"
    /// children, each of which carries one marker child so that visibility can be read.
    const Engine::Prefab* MakeTile(TestTile tile) {
        return MakePrefab(tile.name, [tile](Engine::GameObject& root) {
            const int layer = tile.name.size() >= 7
                                  ? Engine::LayerMask::NameToLayer("Layer_" + tile.name.substr(5, 2))
                                  : -1;
            root.SetLayer(layer < 0 ? 0 : layer);
            auto child = [&root](Engine::Transform& parent, const std::string& name) -> Engine::GameObject& {
                Engine::GameObject& object = root.scene().CreateGameObject(name);
                object.transform().SetParent(&parent, false);
                return object;
            };
            auto& tiling = root.AddComponent<TilingSystem>();
            tiling.tileWidth = tile.width;
            tiling.startYPosition = tile.startY;
            tiling.endYPosition = tile.endY;
            tiling.alwaysShown = tile.alwaysShown;
            child(child(root.transform(), "Deco").transform(), "Tree");
            Engine::GameObject& fixed = child(root.transform(), "Fixed");
            child(fixed.transform(), "Sign");
            Engine::GameObject& sets = child(fixed.transform(), "SETS");
            for (const std::string& set : tile.sets) child(sets.transform(), set);
            child(child(root.transform(), "Custom").transform(), "Crate");
            if (tile.ground) {
                Engine::GameObject& ground = child(root.transform(), "Ground");
                ground.SetTag("Ground");
                ground.SetLayer(Engine::LayerMask::Layer01);
                ground.AddComponent<Engine::EdgeCollider2D>().SetPoints(
                    {{-tile.width / 2.0f, tile.startY},
                     {0.0f, (tile.startY + tile.endY) / 2.0f},
                     {tile.width / 2.0f, tile.endY}});
            }
        });
    }

    /// A record of episode in the spawn data.
    EpisodeSpawnData& AddEpisode(GameEpisode episode) {
        EpisodeSpawnData record;
        record.episode = episode;
        spawnData_.episodeSpawnDataList.push_back(std::move(record));
        return spawnData_.episodeSpawnDataList.back();
    }

    /// Sets the level's route chain from tile names (entry i gets tileOrder i).
    void SetChain(const std::vector<std::string>& names) {
        level_->tileChainList.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            GameTileData entry;
            entry.tileOrder = static_cast<std::int32_t>(i);
            entry.tileName = names[i];
            level_->tileChainList.push_back(entry);
        }
    }

    /// The game controller object (controller and task controller) for the fixture's level; its
    /// fields are set before it is created.
    GameController& CreateGameController(RouteGenerationMode mode) {
        Engine::GameObject& object = test_.CreateObject("GameController");
        object.SetActive(false);
        auto& tasks = object.AddComponent<LevelTasksController>();
        tasks.gameLevelsData = levels_.get();
        auto& controller = object.AddComponent<GameController>();
        controller.gameLevelsData = levels_.get();
        controller.routeGenerationMode = mode;
        object.SetActive(true);
        return controller;
    }

    /// One camera per layer, all at x = 0, registered with a ParallaxCameraController.
    ParallaxCameraController& CreateLayerCameras() {
        Engine::GameObject& object = test_.CreateObject("ParallaxCameras");
        auto& registry = object.AddComponent<ParallaxCameraController>();
        Engine::Camera** slots[] = {&registry.parallaxCameraLayer00, &registry.parallaxCameraLayer01,
                                    &registry.parallaxCameraLayer02, &registry.parallaxCameraLayer03,
                                    &registry.parallaxCameraLayer04, &registry.parallaxCameraLayer05};
        for (int i = 0; i < 6; ++i) {
            Engine::GameObject& cameraObject = test_.CreateObject("LayerCamera_0" + std::to_string(i));
            cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
            auto& camera = cameraObject.AddComponent<Engine::Camera>();
            camera.SetOrthographicSize(5.0f);
            camera.SetAspect(2.0f);
            *slots[i] = &camera;
            layerCameras_.push_back(&camera);
        }
        return registry;
    }

    /// The layer cameras made by CreateLayerCameras, layer 0 first.
    const std::vector<Engine::Camera*>& LayerCameras() const { return layerCameras_; }

    /// Moves every layer camera to world x.
    void MoveCameras(float x) {
        for (Engine::Camera* camera : layerCameras_) {
            glm::vec3 p = camera->transform().position();
            p.x = x;
            camera->transform().SetPosition(p);
        }
    }

    /// Moves the cameras to x in steps of at most stepSize, one frame per step.
    void PanCameras(float from, float to, float stepSize = 1.0f) {
        const float direction = to > from ? 1.0f : -1.0f;
        for (float x = from;; x += direction * stepSize) {
            const bool last = direction > 0.0f ? x >= to : x <= to;
            MoveCameras(last ? to : x);
            test_.Step();
            if (last)
                break;
        }
    }

    /// The spawner, configured before its creation (it finds the anchors when created).
    GameSpawner& CreateSpawner(const std::function<void(GameSpawner&)>& configure = {}) {
        Engine::GameObject& object = test_.CreateObject("GameSpawner");
        object.SetActive(false);
        auto& spawner = object.AddComponent<GameSpawner>();
        spawner.spawnData = &spawnData_;
        spawner._gameStateChannel = &stateChannel_;
        if (configure)
            configure(spawner);
        object.SetActive(true);
        return spawner;
    }

    /// The tiling components of the direct children of a transform, in sibling order.
    static std::vector<TilingSystem*> TilesUnder(Engine::Transform& parent) {
        std::vector<TilingSystem*> tiles;
        for (Engine::Transform* child : parent.children())
            if (auto* tiling = child->gameObject().GetComponent<TilingSystem>())
                tiles.push_back(tiling);
        return tiles;
    }

private:
    std::unique_ptr<GameLevelsData> levels_;
    GameLevelData* level_ = nullptr;
    SpawnData spawnData_;
    GameStateChannel stateChannel_;
    std::vector<Engine::GameObject*> anchors_;
    Engine::CameraRig2D* rig_ = nullptr;
    std::vector<Engine::Camera*> layerCameras_;
    std::deque<Engine::Prefab> prefabs_;
    TestRuntime test_;  // last: its objects go before the assets and templates they point at
};

}  // namespace Tamberlo::Testing
