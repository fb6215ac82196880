#pragma once

#include "core/VehicleButtonType.h"

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

class VehicleSteeringButton;
class VehicleController;

/// Drives the player's vehicle for headless runs: holds the front pedal, eases off and leans
/// forward when the nose rises too far, backs off when stuck, and boosts on climbs. It presses the
/// on-screen buttons when the scene has them (so the boost tank applies), else raises the steering
/// channel as they would.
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

    /// One decision per frame (call after each frame during play).
    void Drive(Engine::Runtime& runtime);

private:
    void Set(Engine::Runtime& runtime, VehicleButtonType type, bool pressed);
    VehicleSteeringButton* FindButton(Engine::Runtime& runtime, VehicleButtonType type) const;

    bool held_[3] = {false, false, false};
    float stallTime_ = 0.0f;
    float reverseTime_ = 0.0f;
};

}  // namespace Tamberlo
