#pragma once

#include "core/EventList.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces a signed change of the coin total.
class SetCoinsChannel : public Engine::Asset {
public:
    /// Handlers receiving the signed number of coins to add.
    EventList<int> CoinsSet;

    /// Delivers the signed number of coins.
    void RaiseEvent(int coinsToSet);
};

}  // namespace Tamberlo
