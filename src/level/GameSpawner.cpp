/*
 * Builds a level's opening contents and later answers requests for the next tile of a layer.
 * Startup finds the anchors, claims the single instance, picks the episode's templates, positions
 * the anchors, fills the enabled layers and finally places the vehicle and hands it to the camera
 * rig. Later requests choose a template by layer name and, for the route, by generation mode; null
 * means there is nothing to place. Tiles created here are tied to a watch that is serviced on each
 * update and released when the spawner is disabled or destroyed.
 */
#include "level/GameSpawner.h"

#include <vector>

#include "core/GameController.h"
#include "core/GameLevelData.h"
#include "core/GameSettings.h"
#include "core/GameStateChannel.h"
#include "engine/camera/CameraRig2D.h"
#include "engine/camera/CameraTarget2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "vehicle/VehicleController.h"

namespace Tamberlo {

GameSpawner* GameSpawner::Instance = nullptr;

namespace {

constexpr const char* kLayer00 = "Layer_00";
constexpr const char* kLayer01 = "Layer_01";
constexpr const char* kLayer02 = "Layer_02";
constexpr const char* kLayer03 = "Layer_03";
constexpr const char* kLayer05 = "Layer_05";

Engine::Transform* FindAnchor(Engine::Runtime& runtime, const char* name) {
    Engine::GameObject* anchor = runtime.Find(name);
    return anchor ? &anchor->transform() : nullptr;
}

}  // namespace

void GameSpawner::OnCreate() {
    _anchorLayer05 = FindAnchor(runtime(), "Anchor_L05");
    _anchorLayer03 = FindAnchor(runtime(), "Anchor_L03");
    _anchorLayer02 = FindAnchor(runtime(), "Anchor_L02");
    _anchorLayer01 = FindAnchor(runtime(), "Anchor_L01");
    _anchorLayer00 = FindAnchor(runtime(), "Anchor_L00");
    // A second spawner requests its own removal and returns before registered_ is set, which keeps
    // it from subscribing to the channel or building the level a second time.
    if (Instance && Instance != this) {
        runtime().Destroy(*this);
        return;
    }
    Instance = this;
    registered_ = true;
}

void GameSpawner::OnEnable() {
    if (!registered_)
        return;
    // OnDisable removes this handler behind the same two checks, so subscriptions stay paired and
    // an unregistered spawner leaves the channel alone.
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Add(this, &GameSpawner::GameStateChanged);
}

void GameSpawner::OnDisable() {
    // WakeDue is called only from OnUpdate, so whatever is still waiting is woken here instead of
    // being left to a spawner that has stopped updating.
    tileWatch_.WakeAll();
    if (!registered_)
        return;
    if (_gameStateChannel)
        _gameStateChannel->GameStateChanged.Remove(this, &GameSpawner::GameStateChanged);
}

void GameSpawner::OnDestroy() {
    // A duplicate never became Instance, so its destruction must not clear the pointer held by the
    // registered spawner.
    if (Instance == this)
        Instance = nullptr;
    tileWatch_.WakeAll();
}

void GameSpawner::OnUpdate() { tileWatch_.WakeDue(); }

void GameSpawner::Watch(Engine::GameObject& tile) {
    // Objects without a TilingSystem pass through untouched, so callers can hand over anything
    // they instantiate, the sun and sky included.
    if (auto* tiling = tile.GetComponent<TilingSystem>())
        tiling->growthWatch = this;
}

void GameSpawner::OnStart() {
    if (!registered_)
        return;
    if (!spawnData) {
        Engine::Log::Error("GameSpawner has no spawn data; the level is not built.");
        return;
    }
    // With no controller the scenery comes from E01, while SpawnRouteLayerOnStart returns without
    // placing a route; the vehicle step still runs.
    if (GameController::Instance) {
        episodeSpawnData = spawnData->GetEpisodeSpawnData(GameController::Instance->currentEpisode);
    } else {
        episodeSpawnData = spawnData->GetEpisodeSpawnData(GameEpisode::E01);
        Engine::Log::Warning("GameController is null, taking prefabs from E01.");
    }
    // The anchor and layer steps dereference episodeSpawnData without testing it, so a missing
    // record has to stop the build here.
    if (!episodeSpawnData) {
        Engine::Log::Error("The spawn data has no record for this episode; the level is not built.");
        return;
    }
    SetAnchorValues();
    SpawnOnStart();
}

void GameSpawner::SetAnchorValues() {
    const GameLayerAnchorValuesData& values = episodeSpawnData->layerAnchorValuesData;
    if (_anchorLayer05)
        _anchorLayer05->SetLocalPosition(values.layer05);
    if (_anchorLayer03)
        _anchorLayer03->SetLocalPosition(values.layer03);
    if (_anchorLayer02)
        _anchorLayer02->SetLocalPosition(values.layer02);
    if (_anchorLayer01)
        _anchorLayer01->SetLocalPosition(values.layer01);
    if (_anchorLayer00)
        _anchorLayer00->SetLocalPosition(values.layer00);
}

void GameSpawner::CleanAnchor(Engine::Transform* anchor) {
    if (!anchor)
        return;
    // The children are copied out first because destroying one changes the list being walked. Each
    // Ref is tested again in case destroying one child has already taken another with it.
    std::vector<Engine::Ref<Engine::GameObject>> children;
    for (Engine::Transform* child : anchor->children()) children.emplace_back(&child->gameObject());
    for (auto& child : children)
        if (Engine::GameObject* object = child.get())
            runtime().DestroyImmediate(*object);
}

void GameSpawner::SpawnOnStart() {
    // Every enabled layer is emptied before it is filled, so objects already under its anchor do
    // not remain beside the new ones. A disabled layer keeps its contents.
    if (spawnLayer0OnStart) {
        CleanAnchor(_anchorLayer00);
        SpawnLayerOnStart(nullptr, kLayer00, _anchorLayer00);
    }
    if (spawnLayer1OnStart) {
        CleanAnchor(_anchorLayer01);
        SpawnRouteLayerOnStart();
    }
    if (spawnLayer2OnStart) {
        CleanAnchor(_anchorLayer02);
        SpawnLayerOnStart(nullptr, kLayer02, _anchorLayer02);
    }
    if (spawnLayer3OnStart) {
        CleanAnchor(_anchorLayer03);
        SpawnLayerOnStart(nullptr, kLayer03, _anchorLayer03);
    }
    if (spawnLayer5OnStart) {
        CleanAnchor(_anchorLayer05);
        SpawnLayer05OnStart();
    }
    SpawnVehicleOnStart();
}

const Engine::Prefab* GameSpawner::RandomPrefab(const EpisodeSpawnData::PrefabList* list) {
    // A missing list, an empty list and a null entry all give null, so callers need a single test.
    // The index stays below size() because Range excludes its upper bound.
    if (!list || list->empty())
        return nullptr;
    const int index = runtime().random().Range(0, static_cast<int>(list->size()));
    return (*list)[static_cast<std::size_t>(index)];
}

void GameSpawner::SpawnLayerOnStart(const Engine::Prefab* prefab, const std::string& layerName,
                                    Engine::Transform* anchor) {
    // A given template is used as it is, and null means a random draw from the layer's list.
    // Layer_01 has no list in GetPrefabsByLayer, so a route tile whose name was not found ends in
    // the error below instead of being replaced by a random one.
    if (!prefab)
        prefab = RandomPrefab(episodeSpawnData->GetPrefabsByLayer(layerName));
    if (!prefab) {
        Engine::Log::Error("No template to spawn on " + layerName + ".");
        return;
    }
    if (!anchor) {
        Engine::Log::Error("No anchor for " + layerName + "; '" + prefab->name() + "' is not spawned.");
        return;
    }
    Engine::GameObject& tile = runtime().Instantiate(*prefab, anchor);
    Watch(tile);
    if (auto* tiling = tile.GetComponent<TilingSystem>()) {
        // On the route layer this matches the order 1 entry the tile was looked up by, and it is
        // set before the sets are initialised.
        tiling->tileOrder = 1;
        if (IsRouteLayer(layerName))
            tiling->InitSetsAndCustomObjects();
    }
}

void GameSpawner::SpawnRouteLayerOnStart() {
    GameController* controller = GameController::Instance;
    if (!controller)
        return;
    switch (controller->routeGenerationMode) {
        case RouteGenerationMode::ROUTE_GENERATE_ALL_TILES:
            SpawnAllRouteTiles();
            break;
        case RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE: {
            const GameLevelData* level = controller->currentGameLevelData;
            const GameTileData* first = level ? level->GetTileDataByOrder(1) : nullptr;
            if (!first) {
                Engine::Log::Error("The level has no route tile of order 1.");
                return;
            }
            SpawnLayerOnStart(episodeSpawnData->GetTileRouteByName(first->tileName), kLayer01,
                              _anchorLayer01);
            break;
        }
        // Random mode places no tile at start; GetNextTiledRoutePrefab draws its tiles on request.
        case RouteGenerationMode::ROUTE_GENERATE_RANDOM_TILE:
            break;
    }
}

// Puts entry 1 at the anchor's origin, chains the later entries to its right, then fits entry 0 on
// its left. A failing entry ends the chain but keeps the tiles placed before it. The controller is
// used without a test because SpawnRouteLayerOnStart has already checked it.
void GameSpawner::SpawnAllRouteTiles() {
    const GameLevelData* level = GameController::Instance->currentGameLevelData;
    if (!level || level->tileChainList.empty()) {
        Engine::Log::Error("The level has no route tiles.");
        return;
    }
    if (!_anchorLayer01) {
        Engine::Log::Error("No anchor for Layer_01; the route is not spawned.");
        return;
    }
    const std::vector<GameTileData>& chain = level->tileChainList;

    // Instantiates the template of a chain entry under the route anchor; null (with an error) when the
    // entry names no route tile, since every later tile's place depends on this one's size.
    auto spawn = [&](std::size_t i) -> TilingSystem* {
        const Engine::Prefab* prefab = episodeSpawnData->GetTileRouteByName(chain[i].tileName);
        if (!prefab) {
            Engine::Log::Error("Route tile '" + chain[i].tileName + "' is not in the spawn data.");
            return nullptr;
        }
        Engine::GameObject& tile = runtime().Instantiate(*prefab, _anchorLayer01);
        Watch(tile);
        auto* tiling = tile.GetComponent<TilingSystem>();
        // Without a TilingSystem there is no width or edge height to place the next tile against,
        // so the object is removed at once and the null result stops the caller.
        if (!tiling) {
            Engine::Log::Error("Route tile '" + chain[i].tileName + "' has no TilingSystem.");
            runtime().DestroyImmediate(tile);
        }
        return tiling;
    };
    auto finish = [](TilingSystem& tiling, std::size_t order) {
        tiling.tileOrder = static_cast<std::int32_t>(order);
        tiling.InitSetsAndCustomObjects();
    };

    // A lone entry takes the origin itself, since there is no entry 1 for it to stand beside.
    if (chain.size() == 1) {
        if (TilingSystem* only = spawn(0)) {
            only->transform().SetLocalPosition(glm::vec3(0.0f));
            finish(*only, 0);
        }
        return;
    }

    TilingSystem* first = nullptr;
    TilingSystem* previous = nullptr;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        TilingSystem* tiling = spawn(i);
        if (!tiling)
            break;
        glm::vec3 position(0.0f);
        if (previous) {
            const glm::vec3 p = previous->transform().localPosition();
            // Positions are tile centres, so neighbours stand half of each width apart, and the
            // height makes the previous end meet this start. From a previous tile at (0, 0),
            // widths of 20 and 30 give x = 25, and an end of 3 with a start of 1 gives y = 2.
            position = {p.x + previous->tileWidth / 2.0f + tiling->tileWidth / 2.0f,
                        p.y + previous->endYPosition - tiling->startYPosition, p.z};
        }
        tiling->transform().SetLocalPosition(position);
        finish(*tiling, i);
        // Joining waits until both tiles have their final positions and have been initialised.
        if (previous)
            TilingSystem::JoinGrounds(*previous, *tiling);
        if (!first)
            first = tiling;
        previous = tiling;
    }
    // If entry 1 could not be spawned there is nothing to fit entry 0 against, so it is not placed
    // either.
    if (!first)
        return;

    TilingSystem* zero = spawn(0);
    if (!zero)
        return;
    // Entry 0 is instantiated last, so it is moved to the front to keep the sibling order equal to
    // the chain order.
    zero->transform().SetAsFirstSibling();
    const glm::vec3 p = first->transform().localPosition();
    // The same fit solved for the left tile: widths of 20 and 30 give x = -25, and a first start
    // of 1 with an end of 3 here gives y = -2. The height leaves out p.y because the first tile
    // was placed at y = 0.
    zero->transform().SetLocalPosition({p.x - (first->tileWidth / 2.0f + zero->tileWidth / 2.0f),
                                        first->startYPosition - zero->endYPosition, p.z});
    finish(*zero, 0);
    TilingSystem::JoinGrounds(*zero, *first);
}

void GameSpawner::SpawnLayer05OnStart() {
    if (!_anchorLayer05) {
        Engine::Log::Error("No anchor for Layer_05; the sky is not spawned.");
        return;
    }
    // Episode number 1 gives "E01_L05_Sun" and "E01_L05_Sky". The number comes from GameSettings
    // while the record was chosen in OnStart, so both have to mean the same episode for the names
    // to be found.
    const std::string prefix = "E0" + std::to_string(GameSettings::GetCurrentEpisodeNum());
    const std::string sunName = prefix + "_L05_Sun";
    const std::string skyName = prefix + "_L05_Sky";
    if (const Engine::Prefab* sun = episodeSpawnData->GetPrefabByLayerAndName(kLayer05, sunName)) {
        Engine::GameObject& object = runtime().Instantiate(*sun, _anchorLayer05);
        Watch(object);
        const int x = runtime().random().Range(-5, 5);
        const int y = runtime().random().Range(3, 4);
        object.transform().SetLocalPosition({static_cast<float>(x), static_cast<float>(y), 0.0f});
    } else {
        Engine::Log::Error("No sun '" + sunName + "' in the spawn data.");
    }
    if (const Engine::Prefab* sky = episodeSpawnData->GetPrefabByLayerAndName(kLayer05, skyName)) {
        Watch(runtime().Instantiate(*sky, _anchorLayer05));
    } else {
        Engine::Log::Error("No sky '" + skyName + "' in the spawn data.");
    }
}

void GameSpawner::SpawnVehicleOnStart() {
    GameController* controller = GameController::Instance;
    const GameLevelData* level = controller ? controller->currentGameLevelData : nullptr;
    // A level with a secure delivery task takes its vehicle from a separate setting; with no level
    // the ordinary vehicle is used.
    const bool delivery = level && level->levelTasks.HasSecureDeliveryTask();
    const int index =
        delivery ? GameSettings::GetVehicleTransportableSetIndex() : GameSettings::GetVehicleSetIndex();
    const Engine::Prefab* prefab = spawnData->GetVehiclePrefab(index);
    if (!prefab) {
        Engine::Log::Error("No vehicle template for vehicle index " + std::to_string(index) + ".");
        return;
    }
    Engine::GameObject& vehicle = runtime().Instantiate(*prefab, gameObject().scene());
    if (controller)
        controller->currentVehicleController = vehicle.GetComponent<VehicleController>();
    // Without a level the vehicle keeps the placement it was instantiated with. The position is
    // set before the camera receives the target, so the rig is given a vehicle already in its
    // starting place.
    if (level)
        vehicle.transform().SetLocalPosition(level->vehicleStartPosition);

    Engine::GameObject* cameraObject = runtime().FindWithTag("MainCamera");
    auto* rig = cameraObject ? cameraObject->GetComponent<Engine::CameraRig2D>() : nullptr;
    if (!rig) {
        Engine::Log::Warning("No camera rig on the main camera; the camera does not follow the vehicle.");
        return;
    }
    Engine::CameraTarget2D& target =
        rig->AddCameraTarget(vehicle.transform(), 1.0f, 1.0f, 0.0f, glm::vec2(0.0f));
    target.SetOffset({5.0f, 1.4f});
}

// Only the route takes nextTileOrder into account; the other layers ignore it and draw at random.
const Engine::Prefab* GameSpawner::GetNextPrefabByEpisodeAndLayerName(std::string_view layerName,
                                                                      int nextTileOrder) {
    if (IsRouteLayer(layerName))
        return GetNextTiledRoutePrefab(nextTileOrder);
    return GetNextTiledEnvironmentalPrefab(layerName);
}

const Engine::Prefab* GameSpawner::GetNextTiledRoutePrefab(int nextTileOrder) {
    if (!episodeSpawnData)
        return nullptr;
    // Test mode comes before the controller check, so it works without a controller or level and
    // overrides the generation mode.
    if (testTileMode) {
        const int r = runtime().random().Range(0, 100);
        // With testProbability at 30, draws above 70 return the test tile and the others fall
        // through to a random route tile.
        if (static_cast<float>(r) > 100.0f - testProbability)
            return testTilePrefab;
        return RandomPrefab(&episodeSpawnData->GetTileRoutes());
    }
    GameController* controller = GameController::Instance;
    if (!controller)
        return nullptr;
    switch (controller->routeGenerationMode) {
        case RouteGenerationMode::ROUTE_GENERATE_RANDOM_TILE:
            return RandomPrefab(&episodeSpawnData->GetTileRoutes());
        case RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE: {
            const GameLevelData* level = controller->currentGameLevelData;
            const GameTileData* entry = level ? level->GetTileDataByOrder(nextTileOrder) : nullptr;
            // Null covers both an order the level has no entry for and an entry whose tile name is
            // not in the spawn data.
            return entry ? episodeSpawnData->GetTileRouteByName(entry->tileName) : nullptr;
        }
        // SpawnAllRouteTiles lays the whole chain at start in this mode, so there is no next tile
        // to hand out.
        case RouteGenerationMode::ROUTE_GENERATE_ALL_TILES:
            return nullptr;
    }
    return nullptr;
}

const Engine::Prefab* GameSpawner::GetNextTiledEnvironmentalPrefab(std::string_view layerName) {
    if (!episodeSpawnData)
        return nullptr;
    return RandomPrefab(episodeSpawnData->GetPrefabsByLayer(layerName));
}

bool GameSpawner::IsRouteLayer(std::string_view _layerName) {
    // This is a suffix match, so a longer name such as "E01_Layer_01" also counts as the route,
    // whereas GetPrefabsByLayer compares whole names.
    return _layerName.ends_with("Layer_01");
}

Engine::GameObject* GameSpawner::SpawnDeliveryItem(glm::vec3 localPosition, Engine::Transform* parent) {
    const Engine::Prefab* prefab = spawnData ? RandomPrefab(&spawnData->deliveryItems) : nullptr;
    // Missing spawn data, an empty item list and a null entry all arrive here as null and share
    // one error.
    if (!prefab) {
        Engine::Log::Error("The spawn data has no delivery item to carry.");
        return nullptr;
    }
    Engine::GameObject& item = runtime().Instantiate(*prefab, parent);
    item.transform().SetLocalPosition(localPosition);
    return &item;
}

void GameSpawner::GameStateChanged(GameState currentGameState, GameState /*previousGameState*/) {
    if (currentGameState != GameState::STATE_PLAY)
        return;
    GameController* controller = GameController::Instance;
    if (!controller || !controller->IsPoliceChaseLevel())
        return;
    // Deactivating the anchor hides everything under it, so the foreground disappears in one step
    // when play begins on a police chase level. This handler does not turn it back on.
    if (_anchorLayer00)
        _anchorLayer00->gameObject().SetActive(false);
}

}  // namespace Tamberlo
