#pragma once

#include "core/EventList.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces that breakable objects broke.
class DestroyActionChannel : public Engine::Asset {
public:
    /// Handlers receiving the number of objects destroyed.
    EventList<int> ItemDestroyed;

    /// Delivers the number destroyed.
    void RaiseEvent(int destroyedAmount);
};

}  // namespace Tamberlo
