#pragma once

#include "core/EventList.h"
#include "core/GameState.h"
#include "engine/core/Asset.h"

namespace Tamberlo {

/// Announces each change of the game state.
class GameStateChannel : public Engine::Asset {
public:
    /// Handlers receiving (current, previous).
    EventList<GameState, GameState> GameStateChanged;

    /// Delivers the new and the previous state.
    void RaiseEvent(GameState currentGameState, GameState previousGameState);
};

}  // namespace Tamberlo
