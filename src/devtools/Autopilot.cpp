/*
 * Plays a level by choosing the pedals once per frame from the chassis angle, the speed and
 * whether the vehicle flies. Drive takes one of three branches: finishing a timed reverse,
 * steering in the air, or driving on the ground. In the air it judges once whether a flip fits,
 * comparing the time to turn with the time to land, and AirPedal then steers for the resulting
 * angle. Angles, timers and the measured turning rate carry over between calls, so skipped or
 * doubled calls would spoil them.
 */
#include "devtools/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "core/GameLevelData.h"
#include "core/LevelTaskType.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleEvolutionController.h"
#include "vehicle/VehicleSteeringButton.h"

namespace Tamberlo {

namespace {
// Makes nose-down angles negative: 350 becomes -10.
float SignedAngle(float degrees0to360) { return degrees0to360 > 180.0f ? degrees0to360 - 360.0f : degrees0to360; }
constexpr const char* kGroundTag = "Ground";
constexpr const char* kRouteLayer = "Layer_01";
}  // namespace

VehicleSteeringButton* Autopilot::FindButton(Engine::Runtime& runtime, VehicleButtonType type) const {
    for (VehicleSteeringButton* button : runtime.BehavioursOfType<VehicleSteeringButton>())
        if (button->isActiveAndEnabled() && button->buttonType == type) return button;
    return nullptr;
}

void Autopilot::Set(Engine::Runtime& runtime, VehicleButtonType type, bool pressed) {
    bool& held = held_[static_cast<int>(type)];
    // Drive states the wanted position every frame, but only a change goes out, so a held pedal
    // gives one press.
    if (held == pressed) return;
    held = pressed;
    if (VehicleSteeringButton* button = FindButton(runtime, type)) {
        if (pressed) {
            button->ButtonPressed();
        } else {
            button->ButtonReleased();
        }
        return;
    }
    GameController* game = GameController::Instance;
    if (!game || !game->currentVehicleController) return;
    if (auto* channel = game->currentVehicleController->_vehicleSteeringChannel) channel->RaiseEvent(type, pressed);
}

void Autopilot::FlipsWanted(const VehicleController& vehicle, int& back, int& front) const {
    back = 0;
    front = 0;
    GameController* game = GameController::Instance;
    if (!game || !game->currentGameLevelData) return;
    for (const LevelTask& task : game->currentGameLevelData->levelTasks.levelTasks) {
        // The larger of target and three-star value counts, rounded up: a target of 1 with a
        // three-star value of 3 asks for 3 flips, and 2 remain once 1 has been made.
        const int wanted = static_cast<int>(std::ceil(std::max(task.minimalValueToAchieve, task.starThreeThreshold)));
        if (task.taskType == LevelTaskType::TASK_EVO_BACKFLIP) back = std::max(back, wanted);
        if (task.taskType == LevelTaskType::TASK_EVO_FRONTFLIP) front = std::max(front, wanted);
    }
    if (const auto* evolution = vehicle.GetComponent<VehicleEvolutionController>()) {
        back = std::max(0, back - evolution->backFlipCount);
        front = std::max(0, front - evolution->frontFlipCount);
    }
}

// The braking turn is w² / 2a, written as w·|w| to keep its sign. At 0 degrees, turning at 200
// with a rate of 400, reaction adds 10 and braking 50, so the stop is at 60; for a target of -8
// the error is -68 and the back pedal is chosen.
int Autopilot::AirPedal(float unwrappedAngle, float angularVelocity, float target) const {
    // Where the chassis would come to rest if the opposite pedal were pressed now.
    const float stop = unwrappedAngle + angularVelocity * kAirReactionSeconds +
                       angularVelocity * std::fabs(angularVelocity) / (2.0f * airTurnRate_);
    const float error = target - stop;
    if (error > kAirDeadBand) return 1;
    if (error < -kAirDeadBand) return -1;
    return 0;
}

float Autopilot::SecondsToLanding(Engine::Runtime& runtime, const VehicleController& vehicle) const {
    const auto* body = vehicle.GetComponent<Engine::Rigidbody2D>();
    if (!body) return 0.0f;
    Engine::Physics2D& physics = Engine::Physics2D::Of(runtime);
    const std::uint32_t mask = Engine::LayerMask::Bit(Engine::LayerMask::NameToLayer(kRouteLayer));
    const glm::vec2 start = body->position();
    const glm::vec2 velocity = body->velocity();
    const glm::vec2 gravity = physics.gravity();
    auto isGround = [](const Engine::RaycastHit2D& hit) {
        return hit && hit.collider->gameObject().CompareTag(kGroundTag);
    };
    glm::vec2 previous = start;
    for (float t = kLandingStepSeconds; t <= kLandingLookAheadSeconds; t += kLandingStepSeconds) {
        const glm::vec2 point = start + velocity * t + 0.5f * gravity * t * t;
        // A wall across the path stops the flight as surely as ground beneath it.
        const glm::vec2 step = point - previous;
        const float length = glm::length(step);
        // The length test avoids dividing by zero when two points of the path coincide.
        if (length > 0.0f && isGround(physics.Raycast(previous, step / length, length, mask))) return t;
        if (isGround(physics.Raycast(point, {0.0f, -1.0f}, kLandingClearance, mask))) return t;
        previous = point;
    }
    return kLandingLookAheadSeconds;
}

float Autopilot::SecondsToTurn(float degrees, float angularVelocity) const {
    // degrees = w t + a t² / 2, solved for the positive root.
    const float a = airTurnRate_;
    const float disc = angularVelocity * angularVelocity + 2.0f * a * degrees;
    if (disc <= 0.0f) return kLandingLookAheadSeconds;
    // From rest, 300 degrees at a rate of 400 take sqrt(240000) / 400, about 1.22 s. Speed already
    // in that direction shortens this.
    return (-angularVelocity + std::sqrt(disc)) / a;
}

void Autopilot::MeasureAirTurnRate(float angularVelocity, float dt, bool flying) {
    if (flying && lastAirPedal_ != 0 && dt > 0.0f) {
        // Multiplying by the pedal makes the rate positive when the chassis turned the way the
        // pedal pushes. The change belongs to the previous frame's pedal, so Drive must measure
        // before it picks a new one.
        const float rate = (angularVelocity - lastAngularVelocity_) * static_cast<float>(lastAirPedal_) / dt;
        // A touch of the ground or a frame without a physics step reads as no turn at all.
        if (rate > 0.25f * kDefaultAirTurnRate) airTurnRate_ = 0.7f * airTurnRate_ + 0.3f * rate;
    }
    lastAngularVelocity_ = angularVelocity;
}

void Autopilot::Drive(Engine::Runtime& runtime) {
    GameController* game = GameController::Instance;
    VehicleController* vehicle = game ? game->currentVehicleController : nullptr;
    if (!vehicle) return;
    const float dt = runtime.time().deltaTime();
    const float angle = SignedAngle(vehicle->transform().angleZ());
    float speed = 0.0f;
    float angularVelocity = 0.0f;
    if (vehicle != bodyOwner_) {
        bodyOwner_ = vehicle;
        body_ = {};
    }
    if (auto* body = body_.Get(vehicle->gameObject())) {
        speed = body->velocity().x;
        angularVelocity = body->angularVelocity();
    }

    if (reverseTime_ > 0.0f) {
        reverseTime_ -= dt;
        lastAirPedal_ = 0;
        Set(runtime, VehicleButtonType::FRONT, false);
        Set(runtime, VehicleButtonType::BOOST, false);
        Set(runtime, VehicleButtonType::BACK, true);
        return;
    }

    // Unwrapped turn since take-off, so that a whole flip can be told from a level landing.
    float turn = angle - lastAngle_;
    // Takes the short way across the 180 seam: from 175 to -175 is a turn of 10, not -350.
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    if (vehicle->fly) {
        // The previous angle is used because this frame's turn is added to airTurn_ just below;
        // together they give the present angle with whole turns kept.
        if (airSeconds_ == 0.0f) takeOffAngle_ = lastAngle_;
        airSeconds_ += dt;
        airTurn_ += turn;
    } else {
        airSeconds_ = 0.0f;
        airTurn_ = 0.0f;
        flipDirection_ = 0;
        flipJudged_ = false;
    }
    lastAngle_ = angle;
    MeasureAirTurnRate(angularVelocity, dt, vehicle->fly);

    if (vehicle->fly) {
        if (!flipJudged_ && airSeconds_ >= kFlipStartSeconds) {
            // Set whatever the outcome, so a flight found too short is not judged again; only
            // touching the ground clears it.
            flipJudged_ = true;
            int backWanted = 0;
            int frontWanted = 0;
            FlipsWanted(*vehicle, backWanted, frontWanted);
            int direction = 0;
            if (backWanted > 0) {
                direction = 1;
            } else if (frontWanted > 0) {
                direction = -1;
            }
            const float sign = static_cast<float>(direction);
            // Turn already made in the flip's direction counts: 20 degrees leave 280 of the 300.
            // The sign lets front flips, which turn negative, use the same sums.
            if (direction != 0 && SecondsToTurn(kFlipLandingTurn - airTurn_ * sign, angularVelocity * sign) <=
                                      SecondsToLanding(runtime, *vehicle))
                flipDirection_ = direction;
        }
        // Gives -8 for a plain landing, 352 for a back flip and -368 for a front flip.
        const float target = kLandingAngle + 360.0f * static_cast<float>(flipDirection_);
        const int pedal = AirPedal(takeOffAngle_ + airTurn_, angularVelocity, target);
        lastAirPedal_ = pedal;
        stallTime_ = 0.0f;
        Set(runtime, VehicleButtonType::BOOST, false);
        Set(runtime, VehicleButtonType::BACK, pedal < 0);
        Set(runtime, VehicleButtonType::FRONT, pedal > 0);
        return;
    }
    lastAirPedal_ = 0;

    // About to tip over backwards: let the wheels go.
    const bool front = angle <= kNoseUpLimit;
    if (front && speed < kStallSpeed) {
        stallTime_ += dt;
    } else {
        stallTime_ = 0.0f;
    }
    if (stallTime_ > kStallSeconds) {
        stallTime_ = 0.0f;
        // Takes effect on the next call, where the reverse branch comes first; this call still
        // sets the ground pedals.
        reverseTime_ = kReverseSeconds;
    }
    const bool climbing = angle > 8.0f && angle < 25.0f && speed < 6.0f;
    Set(runtime, VehicleButtonType::BACK, false);
    Set(runtime, VehicleButtonType::FRONT, front);
    Set(runtime, VehicleButtonType::BOOST, climbing);
}

}  // namespace Tamberlo
