#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GameChannels.h"
#include "engine/core/Runtime.h"
#include "level/SpawnData.h"

namespace Tamberlo {
class VehicleData;
}  // namespace Tamberlo

namespace Tamberlo::Fuzzing {

/// One runtime for the whole fuzzing run holding every template the tiles and the spawn data refer
/// to, so that each input reaches the tile and spawn readers rather than stopping at a missing name.
class ContentRuntime {
public:
    ContentRuntime();

    Engine::Runtime& runtime() { return runtime_; }
    const GameChannels& channels() const { return channels_; }
    SpawnData& spawnData() { return spawnData_; }
    const std::vector<VehicleData*>& vehicles() const { return vehicles_; }

private:
    Engine::Runtime runtime_;
    GameChannels channels_;
    SpawnData spawnData_;
    std::vector<VehicleData*> vehicles_;
};

}  // namespace Tamberlo::Fuzzing
