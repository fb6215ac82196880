/*
 * Tells the subscribed handlers that time has run out.
 */
#include "core/TimeIsUpChannel.h"

namespace Tamberlo {

void TimeIsUpChannel::RaiseEvent() {
    TimeIsUp.Invoke();
}

}  // namespace Tamberlo
