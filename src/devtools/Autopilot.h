#pragma once

#include "core/VehicleButtonType.h"
#include "engine/core/CachedComponent.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo::Engine {
class Runtime;
}

namespace Tamberlo {

class VehicleSteeringButton;
class VehicleController;

/// Drives the player's vehicle for headless runs: holds the front pedal, eases off and leans
/// forward when the nose rises too far, backs off when stuck, and boosts on climbs. In the air it
/// steers the chassis towards a level landing with both pedals (the front pedal turns the nose up
/// and over, the back pedal down and over), braking the turn early enough to stop on the target.
/// While the level still asks for back or front flips, the target of a flight is one whole turn
/// round in that direction. It presses the on-screen buttons when the scene has them (so the boost
/// tank applies), else raises the steering channel as they would. Nothing in it is random.
class Autopilot {
public:
    /// Nose-up angle in degrees past which the front pedal is released.
    static constexpr float kNoseUpLimit = 38.0f;
    /// Below this speed (m/s) with the front pedal held, the vehicle counts as stalling.
    static constexpr float kStallSpeed = 0.3f;
    /// Seconds of stalling before it backs off.
    static constexpr float kStallSeconds = 1.5f;
    /// Seconds it reverses once stalled.
    static constexpr float kReverseSeconds = 0.8f;
    /// Chassis angle in degrees aimed at for a landing (slightly nose down, as most landings slope).
    static constexpr float kLandingAngle = -8.0f;
    /// Degrees either side of the aimed-at angle within which no pedal is pressed in the air.
    static constexpr float kAirDeadBand = 6.0f;
    /// Seconds of turning assumed to pass before a change of pedal takes hold.
    static constexpr float kAirReactionSeconds = 0.05f;
    /// Turning acceleration in degrees per second squared assumed before one has been measured.
    static constexpr float kDefaultAirTurnRate = 400.0f;
    /// Seconds in the air before a flip is begun (short hops are not worth one).
    static constexpr float kFlipStartSeconds = 0.15f;

    /// Seconds ahead, at most, that the flight path is followed to find the landing.
    static constexpr float kLandingLookAheadSeconds = 3.0f;
    /// Time step in seconds between the points of the flight path tested for ground.
    static constexpr float kLandingStepSeconds = 1.0f / 30.0f;
    /// Height in metres of the chassis' origin above the ground at which it counts as landed.
    static constexpr float kLandingClearance = 0.9f;
    /// Least turn in degrees from take-off that lands a flip on the wheels: a flip is begun only
    /// when the flight lasts long enough for it.
    static constexpr float kFlipLandingTurn = 300.0f;

    /// One decision per frame (call after each frame during play).
    void Drive(Engine::Runtime& runtime);

private:
    void Set(Engine::Runtime& runtime, VehicleButtonType type, bool pressed);
    VehicleSteeringButton* FindButton(Engine::Runtime& runtime, VehicleButtonType type) const;

    /// Back flips and front flips the level still asks for (0 when it asks none).
    void FlipsWanted(const VehicleController& vehicle, int& back, int& front) const;

    /// Pedal input for the air: +1 front, -1 back, 0 none, steering the unwrapped angle to target.
    int AirPedal(float unwrappedAngle, float angularVelocity, float target) const;
    /// Seconds until the vehicle, flying freely, meets the route's ground (kLandingLookAheadSeconds
    /// when no ground is met that soon).
    float SecondsToLanding(Engine::Runtime& runtime, const VehicleController& vehicle) const;
    /// Seconds a held pedal needs to turn the chassis on by the given degrees from its current
    /// angular velocity (degrees per second), at the measured turning rate.
    float SecondsToTurn(float degrees, float angularVelocity) const;
    /// Learns how fast a held pedal turns the chassis in the air, from the last frame's change.
    void MeasureAirTurnRate(float angularVelocity, float dt, bool flying);

    bool held_[3] = {false, false, false};
    float airSeconds_ = 0.0f;
    float airTurn_ = 0.0f;       ///< degrees turned since take-off, counter-clockwise positive
    float takeOffAngle_ = 0.0f;  ///< chassis angle at take-off, degrees
    float lastAngularVelocity_ = 0.0f;  ///< last frame's angular velocity, degrees per second
    int lastAirPedal_ = 0;              ///< pedal input held in the air during the last frame
    float airTurnRate_ = kDefaultAirTurnRate;  ///< measured turning acceleration, degrees/s²
    float lastAngle_ = 0.0f;     ///< last frame's angle, degrees
    int flipDirection_ = 0;      ///< +1 back flip, -1 front flip, 0 none during this flight
    bool flipJudged_ = false;    ///< this flight has been judged long enough for a flip or not
    float stallTime_ = 0.0f;
    float reverseTime_ = 0.0f;
    // The vehicle's body, looked up again only when the vehicle or its components change.
    const VehicleController* bodyOwner_ = nullptr;
    Engine::CachedComponent<Engine::Rigidbody2D> body_;
};

}  // namespace Tamberlo
