#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {
class Runtime;
class Scene;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class CarController;
class VehicleBodyData;
class VehicleData;

/// Builds a drivable car from a vehicle's body and art, driven by a CarController instead of the game's
/// vehicle controller: the chassis with its outlines, two wheels on wheel joints with WheelControllers,
/// the driver, and the sprites of the sprite library whose files the body names.
class SandboxCar {
public:
    /// Name of the car's root object.
    static constexpr const char* kName = "SandboxCar";
    /// Tag of every collider of the car (coins and zones react to it as to the player's vehicle).
    static constexpr const char* kVehicleTag = "Vehicle";

    /// Builds the car at the root of scene with its origin at position (world metres). With a tuning
    /// record the car takes its pedal speeds, suspension, wheel material and centre of mass; without one
    /// the controller's own values stand. The hooks run before this returns.
    static CarController& Spawn(Engine::Runtime& runtime, Engine::Scene& scene, const VehicleBodyData& body,
                                const VehicleData* tuning, glm::vec2 position);
    /// Height of the car's origin above flat ground when both wheels rest on it, metres.
    static float RideHeight(const VehicleBodyData& body);
};

}  // namespace Tamberlo
