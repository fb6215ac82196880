#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Transform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Turns its object steadily clockwise (about the -z axis), with game time.
class SimpleRotate : public Engine::Behaviour {
public:
    float rotateSpeed = 0.0f;  ///< degrees per second of game time; negative turns anticlockwise

    /// Turns a transform about its own origin by degrees about the -z axis, in its local frame.
    static void TurnClockwise(Engine::Transform& transform, float degrees);

    /// Turns by rotateSpeed × the frame's game time.
    void OnUpdate() override;
};

}  // namespace Tamberlo
