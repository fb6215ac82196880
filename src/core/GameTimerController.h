#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

class GameEndedChannel;

/// Measures the play time of the level; in a level with a time limit it also counts down and reports
/// FAILED_TIME_IS_UP on the game-ended channel once the remaining time is used up.
class GameTimerController : public Engine::Behaviour {
public:
    static float TIME_ELAPSED;    ///< play seconds since the timer was set up
    static float TIME_REMAINING;  ///< seconds left in countdown mode; 0 without a limit

    GameEndedChannel* _gameEndedChannel = nullptr;  ///< where the time-out is reported
    bool timerEnabled = false;                      ///< the timer is in use

    /// Sets the timer up (off, not running) with both clocks reset.
    void InitTimer(bool isCountdownMode, float timeRemaining);
    /// Switches the timer on and lets it run.
    void StartTimer();
    /// Holds the clocks.
    void PauseTimer();
    /// Switches the timer off.
    void StopTimer();
    /// True when the level has a time limit.
    bool IsCountdownMode() const { return _isCountdownMode; }
    /// True while the clocks advance.
    bool IsRunning() const { return _timerIsRunning; }

    void OnUpdate() override;

private:
    void TimeIsUp();

    bool _isCountdownMode = false;
    bool _timerIsRunning = false;
};

}  // namespace Tamberlo
