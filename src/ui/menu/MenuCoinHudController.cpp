/*
 * Keeps the coin label in step with the stored total. While enabled it handles coin channel events
 * by storing the change first and then animating the label from the old total to the new one.
 */
#include "ui/menu/MenuCoinHudController.h"

#include <cmath>
#include <string>

#include "core/GameSettings.h"
#include "core/SetCoinsChannel.h"
#include "engine/core/Wait.h"
#include "engine/ui/Label.h"

namespace Tamberlo {

void MenuCoinHudController::OnEnable() {
    if (_setCoinsChannel) _setCoinsChannel->CoinsSet.Add(this, &MenuCoinHudController::CoinsSet);
}

void MenuCoinHudController::OnDisable() {
    if (_setCoinsChannel) _setCoinsChannel->CoinsSet.Remove(this, &MenuCoinHudController::CoinsSet);
}

void MenuCoinHudController::OnStart() {
    if (coinValue) coinValue->SetText(std::to_string(GameSettings::GetCoins()));
}

void MenuCoinHudController::CoinsSet(int amountToSet) {
    // Must be read before the store below, because the count starts from the old total.
    const int oldValue = GameSettings::GetCoins();
    GameSettings::SetCoins(amountToSet);
    const int newValue = GameSettings::GetCoins();
    StartRoutine(Count(oldValue, newValue));
}

void MenuCoinHudController::SetCollected(bool collected) {
    if (coinsAnimator) coinsAnimator->SetBool(_collected, collected);
}

Engine::Routine MenuCoinHudController::Count(int oldValue, int newValue) {
    SetCollected(true);
    // Worked in wide numbers: the difference of two 32-bit totals need not fit in 32 bits.
    const double difference = static_cast<double>(newValue) - static_cast<double>(oldValue);
    // Rounds up to whole coins, so ten steps can miss the target: 100 to 125 gives 2.5, hence 3,
    // and the label runs 103, 106 up to 130.
    const auto chunk = static_cast<long long>(std::ceil(difference / kCountSteps));
    long long temp = oldValue;
    for (int i = 0; i < kCountSteps; ++i) {
        temp += chunk;
        if (coinValue) coinValue->SetText(std::to_string(temp));
        co_await Engine::Wait::Seconds(kStepSeconds);
    }
    // Replaces the rounded result with the stored total, 125 in that example.
    if (coinValue) coinValue->SetText(std::to_string(GameSettings::GetCoins()));
    SetCollected(false);
}

}  // namespace Tamberlo
