/*
 * Turns the object's angle, sampled once per frame, into flip counts and hands them on in batches.
 * OnUpdate stays idle until ArmAfterDelay has set ready, which happens in the game scene alone.
 * Accumulate sums the angle change while the turning direction holds; past the threshold it adds a
 * flip to the batch and restarts that batch's timer. OnUpdate then advances the timers and passes
 * a batch that has waited long enough to Report.
 */
#include "vehicle/VehicleEvolutionController.h"

#include <cmath>
#include <string_view>

#include "core/EvolutionChannel.h"
#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Wait.h"
#include "engine/physics/Rigidbody2D.h"
#include "presentation/SoundManager.h"
#include "vehicle/VehicleController.h"

namespace Tamberlo {

namespace {
// The wrap across 0/360 is recognised only when both angles lie this close to it, in degrees.
constexpr float kWrapBand = 10.0f;
constexpr std::string_view kFlipSound = "Wow";
}  // namespace

void VehicleEvolutionController::OnCreate() {
    ready = false;
    _vehicleController = GetComponent<VehicleController>();
    _rb = GetComponent<Engine::Rigidbody2D>();
    currentZRotation = 0.0f;
    previousZRotation = 0.0f;
    if (VehicleController::IsInGameScene(*this))
        StartRoutine(ArmAfterDelay());
}

Engine::Routine VehicleEvolutionController::ArmAfterDelay() {
    co_await Engine::Wait::Seconds(kArmDelaySeconds);
    ready = true;
}

void VehicleEvolutionController::OnUpdate() {
    if (!ready || GameController::GameStateValue() != GameState::STATE_PLAY)
        return;
    // Runs before the timers, so a flip found in this frame restarts the wait before a due batch
    // is checked and joins that batch.
    Accumulate();

    const float deltaTime = time().deltaTime();
    if (countToReportBackFlip) {
        reportBackFlipDelta += deltaTime;
        if (reportBackFlipDelta >= reportTimeThreshold) {
            countToReportBackFlip = false;
            ReportBackFlips(backFlipCountToReport);
            backFlipCountToReport = 0;
        }
    }
    if (countToReportFrontFlip) {
        reportFrontFlipDelta += deltaTime;
        if (reportFrontFlipDelta >= reportTimeThreshold) {
            countToReportFrontFlip = false;
            ReportFrontFlips(frontFlipCountToReport);
            frontFlipCountToReport = 0;
        }
    }
}

void VehicleEvolutionController::Accumulate() {
    const float angle = transform().localAngleZ();
    currentZRotation = angle;
    deltaZRotation = angle - previousZRotation;
    // Crossing 360 upwards: from 355 to 5 the raw change is -350; shifting the previous angle to
    // -5 gives the true +10.
    if (angle < kWrapBand && angle >= 0.0f && previousZRotation > 360.0f - kWrapBand) {
        previousZRotation -= 360.0f;
        deltaZRotation = angle - previousZRotation;
    }
    if (angle > 360.0f - kWrapBand && previousZRotation >= 0.0f && previousZRotation < kWrapBand) {
        previousZRotation += 360.0f;
        deltaZRotation = angle - previousZRotation;
    }

    // A frame without any change keeps the last direction, so a short standstill does not break a
    // run.
    if (deltaZRotation > 0.0f)
        currentDirection = UP;
    else if (deltaZRotation < 0.0f)
        currentDirection = DOWN;

    // While previousDirection is still 0 no branch applies, so the jump from the initial angle of
    // 0 to the first sampled one is not summed.
    if (currentDirection == UP && previousDirection == UP) {
        frontFlipCurrentValue = 0.0f;
        backFlipCurrentValue += deltaZRotation;
        if (backFlipCurrentValue / kBackFlipDegrees > 1.0f) {
            // Starts again from zero, not from the excess: a run reaching 275 degrees drops the 5
            // above the threshold.
            backFlipCurrentValue = 0.0f;
            reportBackFlipDelta = 0.0f;
            ++backFlipCount;
            ++backFlipCountToReport;
            countToReportBackFlip = true;
        }
    } else if (currentDirection == DOWN && previousDirection == UP) {
        // The reversing step itself is not summed; counting in the new direction begins with the
        // next frame.
        backFlipCurrentValue = 0.0f;
    } else if (currentDirection == UP && previousDirection == DOWN) {
        frontFlipCurrentValue = 0.0f;
    } else if (currentDirection == DOWN && previousDirection == DOWN) {
        backFlipCurrentValue = 0.0f;
        frontFlipCurrentValue += deltaZRotation;
        if (std::fabs(frontFlipCurrentValue / kFrontFlipDegrees) > 1.0f) {
            reportFrontFlipDelta = 0.0f;
            frontFlipCurrentValue = 0.0f;
            ++frontFlipCount;
            ++frontFlipCountToReport;
            countToReportFrontFlip = true;
        }
    }

    // Stores the unshifted angle, so the 360 added or taken off at the wrap does not carry into
    // the next frame.
    previousZRotation = currentZRotation;
    previousDirection = currentDirection;
}

void VehicleEvolutionController::ReportBackFlips(int amount) {
    Report(amount, EvolutionType::EVO_BACKFLIP);
}

void VehicleEvolutionController::ReportFrontFlips(int amount) {
    Report(amount, EvolutionType::EVO_FRONTFLIP);
}

void VehicleEvolutionController::Report(int amount, EvolutionType type) {
    if (!_vehicleController)
        return;
    // Velocity is read when the batch falls due, not when the flip happened. A vehicle driving
    // level at (5, 0) loses its batch, as the caller clears the count either way.
    const glm::vec2 velocity = _vehicleController->velocity;
    if (!(std::fabs(velocity.x) > kMovingSpeed && std::fabs(velocity.y) > kMovingSpeed))
        return;
    if (_evolutionChannel)
        _evolutionChannel->RaiseEvent(amount, type);
    if (SoundManager::Instance)
        SoundManager::Instance->PlaySound(kFlipSound, false);
}

}  // namespace Tamberlo
