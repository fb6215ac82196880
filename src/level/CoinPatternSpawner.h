#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Prefab;
}

namespace Tamberlo {

/// A marker that places one of several authored coin arrangements, chosen at random, on its first frame.
class CoinPatternSpawner : public Engine::Behaviour {
public:
    std::vector<const Engine::Prefab*> objects;  ///< the arrangements of coins

    /// Places a random arrangement; with none, logs "objects is null" and places nothing.
    void SpawnCoinPattern();
    /// Places the arrangement at index as a child, keeping its local placement. Throws
    /// ArgumentOutOfRangeError("index") outside 0 .. objects.size() - 1.
    void SpawnCoinPattern(int index);

    /// Makes the marker's sprite invisible.
    void OnCreate() override;
    /// Places the coins.
    void OnStart() override;
};

}  // namespace Tamberlo
