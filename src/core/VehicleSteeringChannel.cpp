/*
 * Splits one button signal into two handler lists, so a handler hears presses or releases.
 */
#include "core/VehicleSteeringChannel.h"

namespace Tamberlo {

void VehicleSteeringChannel::RaiseEvent(VehicleButtonType vehicleButtonType, bool pressed) {
    if (pressed) {
        ButtonPressed.Invoke(vehicleButtonType);
    } else {
        ButtonReleased.Invoke(vehicleButtonType);
    }
}

}  // namespace Tamberlo
