#pragma once

#include "engine/core/Behaviour.h"
#include "ui/game/hud/ClockReading.h"

namespace Tamberlo::Engine {
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// The in-game clock: the elapsed or the remaining play time as "MM:SS", refreshed each physics
/// step while the level is played; outside play it keeps its last text.
class TimeUI : public Engine::Behaviour {
public:
    bool clock = false;                  ///< true: elapsed play time; false: remaining time
    Engine::Label* clockText = nullptr;  ///< the display

    /// Resets the display to "00:00".
    void OnEnable() override;
    /// Reads the level timer and writes the display, only in STATE_PLAY and only when the face changes.
    void OnFixedUpdate() override;

private:
    float _time = 0.0f;
    float _seconds = 0.0f;
    float _minutes = 0.0f;
    // What was last written to clockText; the text is formatted again only when the face changes.
    ClockReading _shown;
};

}  // namespace Tamberlo
