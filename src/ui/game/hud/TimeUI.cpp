#include "ui/game/hud/TimeUI.h"

#include "core/GameController.h"
#include "core/GameTimerController.h"
#include "engine/ui/Label.h"
#include "ui/game/hud/ClockReading.h"

namespace Tamberlo {

void TimeUI::OnEnable() {
    if (clockText)
        clockText->SetText("00:00");
}

void TimeUI::OnFixedUpdate() {
    if (GameController::GameStateValue() != GameState::STATE_PLAY)
        return;
    const ClockReading reading =
        ClockReading::Of(clock ? GameTimerController::TIME_ELAPSED : GameTimerController::TIME_REMAINING);
    _time = reading.time;
    _minutes = reading.minutes;
    _seconds = reading.seconds;
    if (clockText)
        clockText->SetText(reading.text);
}

}  // namespace Tamberlo
