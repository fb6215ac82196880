#pragma once

#include "engine/core/Object.h"

namespace Tamberlo::Engine {

/// A data asset (channel, catalogue, tuning record). Owned by the AssetRegistry, outlives every scene.
class Asset : public Object {
public:
    ~Asset() override = default;
};

}  // namespace Tamberlo::Engine
