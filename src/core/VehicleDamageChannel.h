#pragma once

#include "core/EventList.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces a hit on the vehicle.
class VehicleDamageChannel : public Engine::Asset {
public:
    /// Handlers receiving the impact force in newtons.
    EventList<float> VehicleDamaged;

    /// Delivers the impact force in newtons.
    void RaiseEvent(float damage);
};

}  // namespace Tamberlo
