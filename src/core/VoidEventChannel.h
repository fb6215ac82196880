#pragma once

#include "core/EventList.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces an event that carries no payload (tutorial prompts, audio switches).
class VoidEventChannel : public Engine::Asset {
public:
    /// Handlers called on each raise.
    EventList<> OnEventRaised;

    /// Calls every OnEventRaised handler.
    void RaiseEvent();
};

}  // namespace Tamberlo
