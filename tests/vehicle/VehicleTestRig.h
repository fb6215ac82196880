#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameChannels.h"
#include "core/GameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"
#include "vehicle/VehicleWheelController.h"

namespace Tamberlo::Testing {

/// Counts the raises of one payload-free channel.
struct VoidCounter {
    int count = 0;
    void Raised() { ++count; }
};

/// Records every end report.
struct EndRecorder {
    std::vector<GameEndedStatus> statuses;
    void Ended(GameEndedStatus status) { statuses.push_back(status); }
};

/// Records steering announcements as (button, pressed).
struct SteeringRecorder {
    std::vector<std::pair<VehicleButtonType, bool>> events;
    void Pressed(VehicleButtonType type) { events.emplace_back(type, true); }
    void Released(VehicleButtonType type) { events.emplace_back(type, false); }
};

/// A headless runtime with a loaded "GameScene", the shared channels, and a small hand-built vehicle
/// (a 2.4 x 0.6 m chassis on two 0.4 m wheels) that tests tune through `data` and `configure` before
/// Spawn. The game state is STATE_PLAY unless a test changes it; it is restored afterwards.
class VehicleTestRig : public ::testing::Test {
protected:
    static constexpr float kWheelX = 0.85f;
    static constexpr float kWheelY = -0.55f;
    static constexpr float kWheelRadius = 0.4f;

    TestRuntime t;
    GameChannels channels;
    VehicleData data;
    Engine::PhysicsMaterial2D grip{1.0f, 0.0f};
    /// Runs on the new controller inside the template build, before its creation hook.
    std::function<void(VehicleController&)> configure;

    void SetUp() override {
        t.LoadScene("GameScene", [](Engine::Scene&) {});
        channels = GameChannels::CreateIn(t.runtime().assets());
        GameController::SetGameStateValue(GameState::STATE_PLAY);
        data.vehicleName = "Rig";
        data.maxFrontSpeed = 1800.0f;
        data.maxBackSpeed = 900.0f;
        data.boostForce = 40.0f;
        data.boostTankDecrementSpeed = 0.5f;
        data.maxMotorForce = 6.0f;
        data.acceleration = 0.9f;
        data.wheelsMaterial = &grip;
        data.wheelsFrictionPoints = 3;
        data.dampingRatio = 0.7f;
        data.frequency = 4.0f;
        data.centerOfMass = {0.0f, -0.2f};
        data.rotationSpeed = 5.0f;
        data.upSideDownRotationMultiplier = 3.0f;
        data.checkIfFlyThreshold = 0.1f;
        data.centerOfMassLerpSpeed = 0.3f;
        data.criticalDamageForce = 500.0f;
    }
    void TearDown() override {
        GameController::SetGameStateValue(GameState::STATE_UNKNOWN);
        GameController::CURRENT_VEHICLE_POSITION = {0.0f, 0.0f};
    }

    Engine::Runtime& runtime() { return t.runtime(); }

    /// A flat one-sided ground chain tagged "Ground" from x0 to x1 at height y.
    Engine::GameObject& Ground(float x0 = -50.0f, float x1 = 200.0f, float y = 0.0f) {
        Engine::GameObject& go = t.CreateObject("Ground");
        go.SetTag("Ground");
        go.SetLayer(Engine::LayerMask::Layer01);
        go.AddComponent<Engine::EdgeCollider2D>().SetPoints({{x0, y}, {x1, y}});
        return go;
    }

    /// Builds the vehicle at a world position and rotation (degrees) in the active scene.
    VehicleController& Spawn(glm::vec2 position = {0.0f, 1.0f}, float degrees = 0.0f) {
        prefab_ =
            std::make_unique<Engine::Prefab>("RigVehicle", [this](Engine::GameObject& root) { Build(root); });
        Engine::GameObject& go = runtime().Instantiate(*prefab_);
        go.transform().SetPosition({position, 0.0f});
        go.transform().SetEulerAngles({0.0f, 0.0f, degrees});
        return *go.GetComponent<VehicleController>();
    }

    /// Lets the vehicle settle on the ground.
    void Settle(int frames = 60) { t.Step(frames); }

    void Press(VehicleButtonType type) { channels.vehicleSteering->RaiseEvent(type, true); }
    void Release(VehicleButtonType type) { channels.vehicleSteering->RaiseEvent(type, false); }

    /// Every body of the vehicle gets the same velocity (a throw).
    static void Throw(VehicleController& vehicle, glm::vec2 velocity) {
        for (auto* body : vehicle.gameObject().GetComponentsInChildren<Engine::Rigidbody2D>())
            body->SetVelocity(velocity);
    }

private:
    void Build(Engine::GameObject& root) {
        root.SetTag("Vehicle");
        root.SetLayer(Engine::LayerMask::Vehicle);
        auto& chassis = root.AddComponent<Engine::Rigidbody2D>();
        chassis.SetMass(2.0f);
        auto& box = root.AddComponent<Engine::BoxCollider2D>();
        box.SetSize({2.4f, 0.6f});
        auto& controller = root.AddComponent<VehicleController>();
        controller.vehicleData = &data;
        controller._gameStateChannel = channels.gameState;
        controller._vehicleSteeringChannel = channels.vehicleSteering;
        controller._vehicleDamageChannel = channels.vehicleDamage;
        controller._gameEndedChannel = channels.gameEnded;
        controller._showMoveTutorialChannel = channels.showMoveTutorial;
        controller._hideMoveTutorialChannel = channels.hideMoveTutorial;
        controller.vehicleColliders.push_back(&box);
        for (int i = 0; i < 2; ++i) {
            const bool front = i == 1;
            const glm::vec2 at{front ? kWheelX : -kWheelX, kWheelY};
            Engine::GameObject& wheel = root.scene().CreateGameObject(front ? "FrontWheel" : "BackWheel");
            wheel.transform().SetParent(&root.transform(), false);
            wheel.transform().SetLocalPosition({at, 0.0f});
            wheel.SetTag("Vehicle");
            wheel.SetLayer(Engine::LayerMask::Vehicle);
            auto& body = wheel.AddComponent<Engine::Rigidbody2D>();
            body.SetMass(0.5f);
            auto& circle = wheel.AddComponent<Engine::CircleCollider2D>();
            circle.SetRadius(kWheelRadius);
            auto& reporter = wheel.AddComponent<VehicleWheelController>();
            reporter.vehicleController = &controller;
            reporter.frontWheel = front;
            auto& joint = root.AddComponent<Engine::WheelJoint2D>();
            joint.SetConnectedBody(&body);
            joint.SetAnchor(at);
            controller.wheels.push_back(&joint);
            controller.wheelColliders.push_back(&circle);
            controller.vehicleColliders.push_back(&circle);
        }
        if (configure)
            configure(controller);
    }

    std::unique_ptr<Engine::Prefab> prefab_;
};

}  // namespace Tamberlo::Testing
