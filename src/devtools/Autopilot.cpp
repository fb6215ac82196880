#include "devtools/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "core/GameLevelData.h"
#include "core/LevelTaskType.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleEvolutionController.h"
#include "vehicle/VehicleSteeringButton.h"

namespace Tamberlo {

namespace {
float SignedAngle(float degrees0to360) { return degrees0to360 > 180.0f ? degrees0to360 - 360.0f : degrees0to360; }
}  // namespace

VehicleSteeringButton* Autopilot::FindButton(Engine::Runtime& runtime, VehicleButtonType type) const {
    for (VehicleSteeringButton* button : runtime.BehavioursOfType<VehicleSteeringButton>())
        if (button->isActiveAndEnabled() && button->buttonType == type) return button;
    return nullptr;
}

void Autopilot::Set(Engine::Runtime& runtime, VehicleButtonType type, bool pressed) {
    bool& held = held_[static_cast<int>(type)];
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
        const int wanted = static_cast<int>(std::ceil(std::max(task.minimalValueToAchieve, task.starThreeThreshold)));
        if (task.taskType == LevelTaskType::TASK_EVO_BACKFLIP) back = std::max(back, wanted);
        if (task.taskType == LevelTaskType::TASK_EVO_FRONTFLIP) front = std::max(front, wanted);
    }
    if (const auto* evolution = vehicle.GetComponent<VehicleEvolutionController>()) {
        back = std::max(0, back - evolution->backFlipCount);
        front = std::max(0, front - evolution->frontFlipCount);
    }
}

void Autopilot::Drive(Engine::Runtime& runtime) {
    GameController* game = GameController::Instance;
    VehicleController* vehicle = game ? game->currentVehicleController : nullptr;
    if (!vehicle) return;
    const float dt = runtime.time().deltaTime();
    const float angle = SignedAngle(vehicle->transform().angleZ());
    float speed = 0.0f;
    if (auto* body = vehicle->GetComponent<Engine::Rigidbody2D>()) speed = body->velocity().x;

    if (reverseTime_ > 0.0f) {
        reverseTime_ -= dt;
        Set(runtime, VehicleButtonType::FRONT, false);
        Set(runtime, VehicleButtonType::BOOST, false);
        Set(runtime, VehicleButtonType::BACK, true);
        return;
    }

    // Unwrapped turn since take-off, so that a whole flip can be told from a level landing.
    float turn = angle - lastAngle_;
    if (turn > 180.0f) turn -= 360.0f;
    if (turn < -180.0f) turn += 360.0f;
    lastAngle_ = angle;
    if (vehicle->fly) {
        airSeconds_ += dt;
        airTurn_ += turn;
    } else {
        airSeconds_ = 0.0f;
        airTurn_ = 0.0f;
        flipDirection_ = 0;
    }
    if (vehicle->fly && flipDirection_ == 0 && airSeconds_ >= kFlipStartSeconds && reverseTime_ <= 0.0f) {
        int backWanted = 0;
        int frontWanted = 0;
        FlipsWanted(*vehicle, backWanted, frontWanted);
        if (backWanted > 0) {
            flipDirection_ = 1;
        } else if (frontWanted > 0) {
            flipDirection_ = -1;
        }
    }
    if (flipDirection_ != 0 && airTurn_ * static_cast<float>(flipDirection_) < kFlipTurnDegrees) {
        // The front pedal turns the nose up (counter-clockwise), the back pedal down.
        Set(runtime, VehicleButtonType::BOOST, false);
        Set(runtime, VehicleButtonType::BACK, flipDirection_ < 0);
        Set(runtime, VehicleButtonType::FRONT, flipDirection_ > 0);
        return;
    }

    bool front = true;
    bool back = false;
    if (angle > kNoseUpLimit) {
        // About to tip over backwards: let the wheels go and lean forward.
        front = false;
        back = vehicle->fly;
    } else if (vehicle->fly && angle < kNoseDownLimit) {
        front = true;
    }
    if (vehicle->fly && angle > 10.0f) {
        front = false;
        back = true;
    }
    if (front && !vehicle->fly && speed < kStallSpeed) {
        stallTime_ += dt;
    } else {
        stallTime_ = 0.0f;
    }
    if (stallTime_ > kStallSeconds) {
        stallTime_ = 0.0f;
        reverseTime_ = kReverseSeconds;
    }
    const bool climbing = !vehicle->fly && angle > 8.0f && angle < 25.0f && speed < 6.0f;
    Set(runtime, VehicleButtonType::BACK, back);
    Set(runtime, VehicleButtonType::FRONT, front);
    Set(runtime, VehicleButtonType::BOOST, climbing);
}

}  // namespace Tamberlo
