#pragma once

#include <string>
#include <vector>

#include "core/GameChannels.h"
#include "core/GameEpisode.h"
#include "core/GameLevelsData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "level/SpawnData.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {

/// A test runtime holding every template the game registers, the vehicles and the spawn data read
/// from the repository's files, the way the game loads them; the content tests build on it.
class ContentRuntime {
public:
    ContentRuntime();
    ~ContentRuntime();

    /// The test runtime underneath.
    TestRuntime& test() { return test_; }
    /// The engine runtime.
    Engine::Runtime& runtime() { return test_.runtime(); }
    /// The spawn data of every episode.
    SpawnData& spawnData() { return spawnData_; }
    /// The event channels the templates were built with.
    const GameChannels& channels() const { return channels_; }
    /// Problems the tile files reported.
    const std::vector<std::string>& problems() const { return problems_; }
    /// Problems the vehicle catalogue reported.
    const std::vector<std::string>& vehicleProblems() const { return vehicleProblems_; }
    /// Problems the sprite library reported.
    const std::vector<std::string>& artProblems() const { return artProblems_; }

    /// Instantiates the tile template of that name; throws std::logic_error when there is none.
    Engine::GameObject& Build(const std::string& name);
    /// The game-scene objects the spawner works with (anchors, main camera, game controller in
    /// all-tiles mode), then the spawner itself, which lays out the whole route of the level.
    void BuildLevelScene(const GameLevelsData& levels, GameEpisode episode, int levelNum);

private:
    TestRuntime test_;
    GameChannels channels_;
    SpawnData spawnData_;
    std::vector<std::string> problems_;
    std::vector<std::string> vehicleProblems_;
    std::vector<std::string> artProblems_;
};

}  // namespace Tamberlo::Testing
