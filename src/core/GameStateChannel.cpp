/*
 * Passes a state change on to the handlers registered in GameStateChanged, new state first.
 */
#include "core/GameStateChannel.h"

namespace Tamberlo {

void GameStateChannel::RaiseEvent(GameState currentGameState, GameState previousGameState) {
    GameStateChanged.Invoke(currentGameState, previousGameState);
}

}  // namespace Tamberlo
