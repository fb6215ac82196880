/*
 * Advances the level clocks on each update while the timer is both enabled and running. InitTimer
 * leaves it off, so StartTimer must follow; StartTimer also resumes after a pause, as it touches
 * no clock.
 */
#include "core/GameTimerController.h"

#include "core/GameEndedChannel.h"
#include "engine/core/Time.h"

namespace Tamberlo {

float GameTimerController::TIME_ELAPSED = 0.0f;
float GameTimerController::TIME_REMAINING = 0.0f;

void GameTimerController::InitTimer(bool isCountdownMode, float timeRemaining) {
    timerEnabled = false;
    _isCountdownMode = isCountdownMode;
    _timerIsRunning = false;
    TIME_ELAPSED = 0.0f;
    TIME_REMAINING = timeRemaining;
}

void GameTimerController::StartTimer() {
    timerEnabled = true;
    _timerIsRunning = true;
}

void GameTimerController::PauseTimer() { _timerIsRunning = false; }

void GameTimerController::StopTimer() { timerEnabled = false; }

void GameTimerController::OnUpdate() {
    if (!timerEnabled || !_timerIsRunning) return;
    const float step = time().deltaTime();
    TIME_ELAPSED += step;
    if (!_isCountdownMode) return;
    // The time-out comes one update late: 0.01 left minus a 0.02 step gives -0.01, and the next
    // update reports.
    if (TIME_REMAINING > 0.0f) {
        TIME_REMAINING -= step;
        return;
    }
    TIME_REMAINING = 0.0f;
    // Both flags drop before the event, so later updates don't report again.
    _timerIsRunning = false;
    timerEnabled = false;
    TimeIsUp();
}

void GameTimerController::TimeIsUp() {
    if (_gameEndedChannel) _gameEndedChannel->RaiseEvent(GameEndedStatus::FAILED_TIME_IS_UP);
}

}  // namespace Tamberlo
