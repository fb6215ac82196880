#pragma once

#include "core/EvolutionType.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace Tamberlo::Engine {
class Rigidbody2D;
class Transform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class EvolutionChannel;
class VehicleController;

/// Counts the vehicle's back flips (nose up and over, the angle increasing) and front flips (the angle
/// decreasing) from the chassis' rotation, and reports them in batches one second after the latest flip.
class VehicleEvolutionController : public Engine::Behaviour {
public:
    /// Direction of a turn with the angle increasing.
    static constexpr int UP = 1;
    /// Direction of a turn with the angle decreasing.
    static constexpr int DOWN = -1;
    /// Seconds to wait after a flip before its batch is reported.
    static constexpr float reportTimeThreshold = 1.0f;
    /// Degrees of uninterrupted upward turning beyond which a back flip counts.
    static constexpr float kBackFlipDegrees = 270.0f;
    /// Degrees of uninterrupted downward turning beyond which a front flip counts.
    static constexpr float kFrontFlipDegrees = 300.0f;
    /// Seconds after creation in the game scene before detection arms.
    static constexpr float kArmDelaySeconds = 1.0f;
    /// Smallest |velocity| on each axis, m/s, at which a batch is reported rather than dropped.
    static constexpr float kMovingSpeed = 0.01f;

    EvolutionChannel* _evolutionChannel = nullptr;  ///< where flips are reported
    float currentZRotation = 0.0f;                  ///< this frame's local angle about Z, degrees, 0..360
    float previousZRotation = 0.0f;      ///< last frame's angle, possibly shifted by 360 at the wrap, degrees
    float deltaZRotation = 0.0f;         ///< angle change over this frame, degrees
    float backFlipCurrentValue = 0.0f;   ///< degrees turned upwards since the last back flip or reversal
    int backFlipCount = 0;               ///< back flips detected since creation
    int backFlipCountToReport = 0;       ///< back flips waiting to be reported
    bool countToReportBackFlip = false;  ///< a back-flip report is pending
    float reportBackFlipDelta = 0.0f;    ///< seconds since the latest back flip of the pending batch
    int frontFlipCountToReport = 0;      ///< front flips waiting to be reported
    bool countToReportFrontFlip = false;  ///< a front-flip report is pending
    float reportFrontFlipDelta = 0.0f;    ///< seconds since the latest front flip of the pending batch
    float frontFlipCurrentValue =
        0.0f;  ///< degrees turned downwards (a negative sum) since the last front flip or reversal
    int frontFlipCount = 0;     ///< front flips detected since creation
    int currentDirection = 0;   ///< this frame's turning direction: UP, DOWN, or 0 before the first turn
    int previousDirection = 0;  ///< last frame's direction
    bool ready = false;         ///< detection is armed

    /// Reports a batch of back flips if the vehicle is moving on both axes; otherwise drops it.
    void ReportBackFlips(int amount);
    /// Reports a batch of front flips if the vehicle is moving on both axes; otherwise drops it.
    void ReportFrontFlips(int amount);

    /// Resets the angles and, in the game scene, arms detection after kArmDelaySeconds.
    void OnCreate() override;
    /// Follows the chassis' angle and reports batches whose second has passed, only in STATE_PLAY.
    void OnUpdate() override;

private:
    Engine::Routine ArmAfterDelay();
    void Accumulate();
    void Report(int amount, EvolutionType type);

    VehicleController* _vehicleController = nullptr;
    Engine::Rigidbody2D* _rb = nullptr;
};

}  // namespace Tamberlo
