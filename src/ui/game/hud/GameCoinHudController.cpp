/*
 * Keeps the level's coin count, fed by channel events while enabled and drained by
 * TakeGameCoinsToGlobalCoins. Each change to the count rewrites the label. A coin also starts a
 * pulse, which OnUpdate counts down and ends.
 */
#include "ui/game/hud/GameCoinHudController.h"

#include <algorithm>
#include <string>

#include "core/ItemCollectChannel.h"
#include "engine/core/Time.h"
#include "engine/ui/Label.h"

namespace Tamberlo {

void GameCoinHudController::OnCreate() {
    RefreshText();
}

void GameCoinHudController::OnEnable() {
    if (_itemCollectChannel)
        _itemCollectChannel->ItemCollected.Add(this, &GameCoinHudController::ItemCollected);
}

void GameCoinHudController::OnDisable() {
    if (_itemCollectChannel)
        _itemCollectChannel->ItemCollected.Remove(this, &GameCoinHudController::ItemCollected);
}

void GameCoinHudController::ItemCollected(int collectedCoins, CollectableType collectableType) {
    if (collectableType != CollectableType::COIN)
        return;
    collectedCoinsValue += collectedCoins;
    RefreshText();
    collectedAnimPlaying = true;
    SetPulse(true);
    // Set afresh, not added to, so coins in quick succession prolong one pulse instead of queuing
    // several.
    animationTime = kPulseSeconds;
}

void GameCoinHudController::OnUpdate() {
    if (!collectedAnimPlaying)
        return;
    if (animationTime > 0.0f) {
        animationTime -= time().deltaTime();
        return;
    }
    animationTime = 0.0f;
    collectedAnimPlaying = false;
    SetPulse(false);
}

int GameCoinHudController::TakeGameCoinsToGlobalCoins(int coinAmountChunk) {
    // With 7 coins held, a chunk of 10 takes 7 and a chunk of -3 takes 0. The inner max keeps the
    // upper bound from falling below 0, which std::clamp does not allow.
    const int taken = std::clamp(coinAmountChunk, 0, std::max(collectedCoinsValue, 0));
    collectedCoinsValue = std::max(collectedCoinsValue - taken, 0);
    RefreshText();
    return taken;
}

void GameCoinHudController::RefreshText() {
    if (coinsValueText)
        coinsValueText->SetText(std::to_string(collectedCoinsValue));
}

void GameCoinHudController::SetPulse(bool on) {
    if (coinsAnimator)
        coinsAnimator->SetBool(_collected, on);
}

}  // namespace Tamberlo
