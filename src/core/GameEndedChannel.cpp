/*
 * Forwards an end-of-level status to the handlers registered in GameEnded.
 */
#include "core/GameEndedChannel.h"

namespace Tamberlo {

void GameEndedChannel::RaiseEvent(GameEndedStatus gameEndedStatus) {
    GameEnded.Invoke(gameEndedStatus);
}

}  // namespace Tamberlo
