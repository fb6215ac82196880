#pragma once

#include "core/VehicleButtonType.h"

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

class VehicleSteeringButton;
class VehicleController;

/// Drives the player's vehicle for headless runs: holds the front pedal, eases off and leans
/// forward when the nose rises too far, backs off when stuck, and boosts on climbs. While the level
/// still asks for back or front flips, it turns the vehicle in the air (the front pedal turns the
/// nose up and over, the back pedal down and over) until it has come round, then levels it for the
/// landing. It presses the on-screen buttons when the scene has them (so the boost tank applies),
/// else raises the steering channel as they would. Nothing in it is random.
class Autopilot {
public:
    /// Nose-up angle in degrees past which the front pedal is released.
    static constexpr float kNoseUpLimit = 38.0f;
    /// Nose-down angle in degrees past which the back pedal is pressed in the air.
    static constexpr float kNoseDownLimit = -30.0f;
    /// Below this speed (m/s) with the front pedal held, the vehicle counts as stalling.
    static constexpr float kStallSpeed = 0.3f;
    /// Seconds of stalling before it backs off.
    static constexpr float kStallSeconds = 1.5f;
    /// Seconds it reverses once stalled.
    static constexpr float kReverseSeconds = 0.8f;
    /// Degrees of a turn in the air after which it stops driving the flip and levels for landing.
    static constexpr float kFlipTurnDegrees = 300.0f;
    /// Seconds in the air before a flip is begun (short hops are not worth one).
    static constexpr float kFlipStartSeconds = 0.15f;

    /// One decision per frame (call after each frame during play).
    void Drive(Engine::Runtime& runtime);

private:
    void Set(Engine::Runtime& runtime, VehicleButtonType type, bool pressed);
    VehicleSteeringButton* FindButton(Engine::Runtime& runtime, VehicleButtonType type) const;

    /// Back flips and front flips the level still asks for (0 when it asks none).
    void FlipsWanted(const VehicleController& vehicle, int& back, int& front) const;

    bool held_[3] = {false, false, false};
    float airSeconds_ = 0.0f;
    float airTurn_ = 0.0f;       ///< degrees turned since take-off, counter-clockwise positive
    float lastAngle_ = 0.0f;     ///< last frame's angle, degrees
    int flipDirection_ = 0;      ///< +1 back flip, -1 front flip, 0 none during this flight
    float stallTime_ = 0.0f;
    float reverseTime_ = 0.0f;
};

}  // namespace Tamberlo
