/*
 * Passes a destroyed count synchronously to the handlers in ItemDestroyed.
 */
#include "core/DestroyActionChannel.h"

namespace Tamberlo {

void DestroyActionChannel::RaiseEvent(int destroyedAmount) {
    ItemDestroyed.Invoke(destroyedAmount);
}

}  // namespace Tamberlo
