#pragma once

#include "core/CollectableType.h"
#include "core/EventList.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces that the vehicle picked up collectables.
class ItemCollectChannel : public Engine::Asset {
public:
    /// Handlers receiving (amount, kind).
    EventList<int, CollectableType> ItemCollected;

    /// Delivers the amount and kind collected.
    void RaiseEvent(int collectedAmount, CollectableType collectableType);
};

}  // namespace Tamberlo
