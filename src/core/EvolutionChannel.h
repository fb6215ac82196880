#pragma once

#include "core/EventList.h"
#include "core/EvolutionType.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces flips the vehicle made.
class EvolutionChannel : public Engine::Asset {
public:
    /// Handlers receiving (number of flips, kind).
    EventList<int, EvolutionType> EvolutionMade;

    /// Delivers the number and kind of flips.
    void RaiseEvent(int evolutionAmount, EvolutionType evolutionType);
};

}  // namespace Tamberlo
