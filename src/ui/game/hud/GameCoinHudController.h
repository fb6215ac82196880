#pragma once

#include <cstdint>

#include "core/CollectableType.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class ItemCollectChannel;

/// The coin counter of the game scene: counts the coins picked up in the level, pulses its badge
/// when one arrives, and hands its coins out in chunks to the end popups' coin run.
class GameCoinHudController : public Engine::Behaviour {
public:
    /// Game seconds a pulse lasts after the last coin.
    static constexpr float kPulseSeconds = 0.2f;
    /// Id of the animator's bool "Collected" (the pulse).
    static inline const std::int32_t _collected = Engine::Animator::StringToHash("Collected");

    ItemCollectChannel* _itemCollectChannel = nullptr;  ///< source of coin pick-ups
    Engine::Label* coinsValueText = nullptr;            ///< shows collectedCoinsValue in decimal
    int collectedCoinsValue = 0;                        ///< coins of this level not yet handed out
    Engine::Animator* coinsAnimator = nullptr;          ///< carries the bool "Collected"
    bool collectedAnimPlaying = false;                  ///< a pulse is running
    float animationTime = 0.0f;                         ///< game seconds left in the current pulse

    /// Handler of the item-collected channel: coins count and restart the pulse; other kinds are ignored.
    void ItemCollected(int collectedCoins, CollectableType collectableType);
    /// Takes up to coinAmountChunk coins out of the counter and returns how many it took (a chunk
    /// below 0 takes none, so the counter can never grow this way).
    int TakeGameCoinsToGlobalCoins(int coinAmountChunk);
    /// The coins held.
    int GetGameCoins() const { return collectedCoinsValue; }

    /// Shows the count the counter starts with.
    void OnCreate() override;
    /// Subscribes to the item-collected channel when it is set.
    void OnEnable() override;
    /// Removes the handler again.
    void OnDisable() override;
    /// Ends a pulse once its game time is used up.
    void OnUpdate() override;

private:
    void RefreshText();
    void SetPulse(bool on);
};

}  // namespace Tamberlo
