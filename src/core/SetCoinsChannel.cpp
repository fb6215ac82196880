/*
 * Passes a signed coin change on to the subscribed handlers.
 */
#include "core/SetCoinsChannel.h"

namespace Tamberlo {

void SetCoinsChannel::RaiseEvent(int coinsToSet) {
    CoinsSet.Invoke(coinsToSet);
}

}  // namespace Tamberlo
