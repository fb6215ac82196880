#pragma once

#include "core/EventList.h"
#include "core/VehicleButtonType.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces presses and releases of the driving buttons.
class VehicleSteeringChannel : public Engine::Asset {
public:
    /// Handlers receiving the button pressed.
    EventList<VehicleButtonType> ButtonPressed;
    /// Handlers receiving the button released.
    EventList<VehicleButtonType> ButtonReleased;

    /// Delivers the button to ButtonPressed when pressed is true, else to ButtonReleased.
    void RaiseEvent(VehicleButtonType vehicleButtonType, bool pressed);
};

}  // namespace Tamberlo
