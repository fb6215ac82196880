#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Tamberlo::Engine {
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class SetCoinsChannel;

/// The menu's coin display, and the one place where coin changes made in the menu reach the saved
/// total: each raise of the coin channel is added to the stored coins at once, then counted up or
/// down on the display in ten steps of 0.05 s of game time.
class MenuCoinHudController : public Engine::Behaviour {
public:
    /// Steps of a count.
    static constexpr int kCountSteps = 10;
    /// Seconds of game time between two steps.
    static constexpr float kStepSeconds = 0.05f;
    /// Id of the animator bool "Collected", true while counting.
    static inline const std::int32_t _collected = Engine::Animator::StringToHash("Collected");

    Engine::Label* coinValue = nullptr;           ///< the displayed coin total
    SetCoinsChannel* _setCoinsChannel = nullptr;  ///< signed coin changes
    Engine::Animator* coinsAnimator = nullptr;    ///< pulses while counting

    /// Listens to the coin channel (when it is set).
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Shows the stored total.
    void OnStart() override;

    /// Channel handler: adds the signed amount to the stored coins and counts the display to it.
    void CoinsSet(int amountToSet);

private:
    Engine::Routine Count(int oldValue, int newValue);
    void SetCollected(bool collected);
};

}  // namespace Tamberlo
