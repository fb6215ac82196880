#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

/// Turns its object once, on its first frame, clockwise by a random angle of 0 to 360 degrees, so
/// that copies of one piece of scenery do not all look alike.
class RandomRotate : public Engine::Behaviour {
public:
    /// Draws the angle and turns the object about its own origin.
    void OnStart() override;
};

}  // namespace Tamberlo
