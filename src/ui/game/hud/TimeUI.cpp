#include "ui/game/hud/TimeUI.h"

#include <utility>

#include "core/GameController.h"
#include "core/GameTimerController.h"
#include "engine/ui/Label.h"

namespace Tamberlo {

void TimeUI::OnEnable() {
    if (clockText)
        clockText->SetText("00:00");
}

void TimeUI::OnFixedUpdate() {
    if (GameController::GameStateValue() != GameState::STATE_PLAY)
        return;
    ClockReading reading = ClockReading::NumbersOf(clock ? GameTimerController::TIME_ELAPSED
                                                         : GameTimerController::TIME_REMAINING);
    _time = reading.time;
    _minutes = reading.minutes;
    _seconds = reading.seconds;
    if (!clockText)
        return;
    // The label's own text is part of the check, so a face written by anyone else is still replaced.
    if (reading.SameFaceAs(_shown) && clockText->text() == _shown.text)
        return;
    reading.WriteText();
    clockText->SetText(reading.text);
    _shown = std::move(reading);
}

}  // namespace Tamberlo
