/*
 * Hands flip reports straight to the EvolutionMade handlers, keeping nothing.
 */
#include "core/EvolutionChannel.h"

namespace Tamberlo {

void EvolutionChannel::RaiseEvent(int evolutionAmount, EvolutionType evolutionType) {
    EvolutionMade.Invoke(evolutionAmount, evolutionType);
}

}  // namespace Tamberlo
