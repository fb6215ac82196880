#pragma once

namespace Tamberlo::Engine {
class Scene;
}

namespace Tamberlo {

struct GameChannels;
class GameLevelsData;

/// Builds "GameScene": the game controller object (controller, task controller, timer) and the
/// main camera with its rig.
class GameSceneBuilder {
public:
    /// Fills the scene; the hooks run after it returns.
    static void Build(Engine::Scene& scene, const GameChannels& channels, const GameLevelsData* levels);
};

}  // namespace Tamberlo
