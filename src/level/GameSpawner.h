#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "core/GameState.h"
#include "engine/core/Behaviour.h"
#include "level/EpisodeSpawnData.h"
#include "level/TileWatch.h"

namespace Tamberlo::Engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class GameStateChannel;
class SpawnData;

/// Assembles the game scene on the first frame of a level: the layer anchors for the episode, the
/// scenery layers, the route and the player's vehicle. Afterwards it hands growing tiles their next
/// template, places the carried load on a vehicle and hides the foreground during a police chase.
class GameSpawner : public Engine::Behaviour {
public:
    /// The registered spawner; null when none is alive.
    static GameSpawner* Instance;

    bool spawnLayer0OnStart = true;               ///< clear and spawn "Layer_00" at level start
    bool spawnLayer1OnStart = true;               ///< clear and spawn the route at level start
    bool spawnLayer2OnStart = true;               ///< clear and spawn "Layer_02" at level start
    bool spawnLayer3OnStart = true;               ///< clear and spawn "Layer_03" at level start
    bool spawnLayer4OnStart = true;               ///< not read: layer 04 gets nothing from the spawner
    bool spawnLayer5OnStart = true;               ///< clear and spawn the sky at level start
    Engine::Transform* _anchorLayer00 = nullptr;  ///< anchor "Anchor_L00", found at creation
    Engine::Transform* _anchorLayer01 = nullptr;  ///< anchor "Anchor_L01" (the route), found at creation
    Engine::Transform* _anchorLayer02 = nullptr;  ///< anchor "Anchor_L02", found at creation
    Engine::Transform* _anchorLayer03 = nullptr;  ///< anchor "Anchor_L03", found at creation
    Engine::Transform* _anchorLayer04 = nullptr;  ///< stays empty
    Engine::Transform* _anchorLayer05 = nullptr;  ///< anchor "Anchor_L05" (the sky), found at creation
    const SpawnData* spawnData = nullptr;         ///< the spawn data asset
    bool testTileMode = false;                    ///< mix one test tile into random route tiles
    float testProbability = 0.0f;                 ///< how often the test tile is chosen in test mode, percent
    const Engine::Prefab* testTilePrefab = nullptr;  ///< the test tile
    const EpisodeSpawnData* episodeSpawnData =
        nullptr;  ///< the current episode's record, chosen on the first frame
    GameStateChannel* _gameStateChannel = nullptr;  ///< game-state changes

    /// The template for the next tile of a layer: a route tile for "...Layer_01", else a scenery tile.
    const Engine::Prefab* GetNextPrefabByEpisodeAndLayerName(std::string_view layerName, int nextTileOrder);
    /// The template for the route tile of order nextTileOrder; null when the route does not grow or the
    /// level has no such tile.
    const Engine::Prefab* GetNextTiledRoutePrefab(int nextTileOrder);
    /// A random template of the layer's scenery list; null when the layer has none.
    const Engine::Prefab* GetNextTiledEnvironmentalPrefab(std::string_view layerName);
    /// True when the name ends with "Layer_01".
    static bool IsRouteLayer(std::string_view _layerName);
    /// Instantiates a random delivery item under parent at localPosition (world units); null when the
    /// spawn data has none.
    Engine::GameObject* SpawnDeliveryItem(glm::vec3 localPosition, Engine::Transform* parent);

    /// The view checks of the sleeping tiles it laid out (and of the tiles they grew), done in this
    /// spawner's update, which runs before theirs.
    TileWatch& tileWatch() { return tileWatch_; }

    /// Finds the anchors and registers as Instance; a later duplicate removes itself.
    void OnCreate() override;
    /// Listens to the game state.
    void OnEnable() override;
    /// Stops listening and wakes the watched tiles, which then look for themselves.
    void OnDisable() override;
    /// Builds the level.
    void OnStart() override;
    /// Clears the registration when it is this spawner's and wakes the watched tiles.
    void OnDestroy() override;
    /// Wakes the watched tiles that must act in this frame; it runs before their own updates.
    void OnUpdate() override;

private:
    void GameStateChanged(GameState currentGameState, GameState previousGameState);
    void SetAnchorValues();
    void CleanAnchor(Engine::Transform* anchor);
    void SpawnOnStart();
    void SpawnLayerOnStart(const Engine::Prefab* prefab, const std::string& layerName,
                           Engine::Transform* anchor);
    void SpawnRouteLayerOnStart();
    void SpawnAllRouteTiles();
    void SpawnLayer05OnStart();
    void SpawnVehicleOnStart();
    const Engine::Prefab* RandomPrefab(const EpisodeSpawnData::PrefabList* list);
    void Watch(Engine::GameObject& tile);

    bool registered_ = false;
    TileWatch tileWatch_;
};

}  // namespace Tamberlo
