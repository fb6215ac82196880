#pragma once

#include "core/EventList.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

class VehicleData;

/// Announces the vehicle at the front of the carousel, and that the carousel moves.
class VehicleSelectionChannel : public Engine::Asset {
public:
    /// Handlers receiving (vehicle index, its data).
    EventList<int, const VehicleData*> VehicleSelected;
    /// Handlers called while the carousel moves.
    EventList<> VehicleScrollMoving;

    /// Delivers the selected vehicle to VehicleSelected.
    void RaiseEvent(int vehicleIndex, const VehicleData* vehicleData);
    /// Calls every VehicleScrollMoving handler.
    void RaiseScrollMovingEvent();
};

}  // namespace Tamberlo
