/*
 * Hands a pickup's amount and kind to the handlers registered in ItemCollected.
 */
#include "core/ItemCollectChannel.h"

namespace Tamberlo {

void ItemCollectChannel::RaiseEvent(int collectedAmount, CollectableType collectableType) {
    ItemCollected.Invoke(collectedAmount, collectableType);
}

}  // namespace Tamberlo
