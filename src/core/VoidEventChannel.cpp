/*
 * Signals an event without data to the subscribed handlers.
 */
#include "core/VoidEventChannel.h"

namespace Tamberlo {

void VoidEventChannel::RaiseEvent() {
    OnEventRaised.Invoke();
}

}  // namespace Tamberlo
