#pragma once

#include "core/EventList.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces that time ran out; the level timer reports time-outs through the game-ended channel instead.
class TimeIsUpChannel : public Engine::Asset {
public:
    /// Handlers called on each raise.
    EventList<> TimeIsUp;

    /// Calls every TimeIsUp handler.
    void RaiseEvent();
};

}  // namespace Tamberlo
