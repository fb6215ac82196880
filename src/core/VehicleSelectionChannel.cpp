/*
 * Passes on the vehicle selection and the carousel's movement through two separate handler lists.
 */
#include "core/VehicleSelectionChannel.h"

namespace Tamberlo {

void VehicleSelectionChannel::RaiseEvent(int vehicleIndex, const VehicleData* vehicleData) {
    VehicleSelected.Invoke(vehicleIndex, vehicleData);
}

void VehicleSelectionChannel::RaiseScrollMovingEvent() {
    VehicleScrollMoving.Invoke();
}

}  // namespace Tamberlo
