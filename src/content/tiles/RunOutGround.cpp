/*
 * Switches the ground's collider on at the end of play, either from OnStart, when that end has
 * already passed or there is no level, or from a state change heard while enabled; nothing here
 * switches it back off.
 */
#include "content/tiles/RunOutGround.h"

#include "core/GameController.h"
#include "core/GameStateChannel.h"
#include "engine/physics/Collider2D.h"

namespace Tamberlo {

bool RunOutGround::solid() const {
    return ground && ground->enabled();
}

void RunOutGround::OnEnable() {
    // The flag keeps repeated enabling from subscribing the handler twice.
    if (gameStateChannel && !listening_) {
        gameStateChannel->GameStateChanged.Add(this, &RunOutGround::GameStateChanged);
        listening_ = true;
    }
}

void RunOutGround::OnDisable() {
    if (gameStateChannel && listening_) {
        gameStateChannel->GameStateChanged.Remove(this, &RunOutGround::GameStateChanged);
        listening_ = false;
    }
}

void RunOutGround::OnStart() {
    if (!gameStateChannel || !GameController::Instance ||
        GameController::GameStateValue() == GameState::STATE_ENDED)
        MakeSolid();
}

void RunOutGround::GameStateChanged(GameState current, GameState) {
    if (current == GameState::STATE_ENDED)
        MakeSolid();
}

void RunOutGround::MakeSolid() {
    if (ground)
        ground->SetEnabled(true);
}

}  // namespace Tamberlo
