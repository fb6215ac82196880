#include "devtools/Autopilot.h"

#include "core/GameController.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "vehicle/VehicleController.h"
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
