#pragma once

namespace Tamberlo::Engine {
class Scene;
}

namespace Tamberlo {

struct GameChannels;
class GameLevelsData;
class SpawnData;
class GameController;

/// Builds "GameScene": the main camera with its rig and one camera per parallax layer, the layer
/// anchors, the spawner, and the game controller object (controller, task controller, timer).
class GameSceneBuilder {
public:
    /// Parallax share of the main camera's travel for layers 00..05 (the route, 01, moves with it).
    static constexpr float kLayerFactors[6] = {1.15f, 1.0f, 0.6f, 0.35f, 0.15f, 0.0f};
    /// Orthographic size of the game camera before the rig zooms, world units (half the height).
    static constexpr float kBaseCameraSize = 7.0f;

    /// Fills the scene; the hooks run after it returns.
    static void Build(Engine::Scene& scene, const GameChannels& channels, const GameLevelsData* levels,
                      const SpawnData* spawnData);
    /// Just the game controller object: controller, task controller and timer, wired to the channels.
    static GameController& BuildGameController(Engine::Scene& scene, const GameChannels& channels,
                                               const GameLevelsData* levels);
};

}  // namespace Tamberlo
