#pragma once

#include "core/GameEpisode.h"

namespace Tamberlo::Engine {
class Runtime;
class Scene;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class SandboxDirector;
class SpawnData;

/// Builds "SandboxScene": the main camera with its rig, a camera for each scenery layer and the sky that
/// follows it with the game's parallax factors, the layer anchors, and the sandbox director.
class SandboxSceneBuilder {
public:
    /// Name of the scene.
    static constexpr const char* kSceneName = "SandboxScene";

    /// Registers the builder of "SandboxScene" with the runtime's scenes; the scene takes its tiles and
    /// vehicles from spawnData (the game's, installed by GameContent) and starts with the vehicle at
    /// vehicleIndex on the route of episode.
    static void Register(Engine::Runtime& runtime, const SpawnData* spawnData, int vehicleIndex,
                         GameEpisode episode);
    /// Fills scene; the hooks run after it returns.
    static SandboxDirector& Build(Engine::Scene& scene, const SpawnData* spawnData, int vehicleIndex,
                                  GameEpisode episode);
};

}  // namespace Tamberlo
