#pragma once

#include "core/EventList.h"
#include "core/GameEndedStatus.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces that something ended the level, and how.
class GameEndedChannel : public Engine::Asset {
public:
    /// Handlers receiving the end status.
    EventList<GameEndedStatus> GameEnded;

    /// Delivers the end status.
    void RaiseEvent(GameEndedStatus gameEndedStatus);
};

}  // namespace Tamberlo
