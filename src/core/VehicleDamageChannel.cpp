/*
 * Passes the force of a hit to the subscribed handlers.
 */
#include "core/VehicleDamageChannel.h"

namespace Tamberlo {

void VehicleDamageChannel::RaiseEvent(float damage) {
    VehicleDamaged.Invoke(damage);
}

}  // namespace Tamberlo
