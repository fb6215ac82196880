#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

/// Slides its object to the left at a steady speed, in game time. With a period the object steps
/// back by one period each time it has travelled that far, so a row of identical tiles scrolls
/// without end; without one it keeps going.
class PromoScroller : public Engine::Behaviour {
public:
    float speed = 1.0f;   ///< metres per second of game time, to the left
    float period = 0.0f;  ///< metres after which the object steps back; 0 or less never steps back

    /// Remembers the starting place.
    void OnStart() override;
    /// Moves the object by this frame's travel.
    void OnUpdate() override;
    /// Metres travelled since the start, before any stepping back.
    float travelled() const { return travelled_; }

private:
    float startX_ = 0.0f;
    float travelled_ = 0.0f;
};

}  // namespace Tamberlo
