#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Collider2D;
class Contact2D;
class PhysicsMaterial2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Changes the surface of its own collider (friction, bounce) once the player's vehicle touches it,
/// for example a plank that turns slippery under the wheels.
class ChangeMaterialOnCollisionController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";

    Engine::PhysicsMaterial2D* _physicsMaterial2D = nullptr;  ///< the surface given on contact; unset changes nothing
    Engine::Ref<Engine::Collider2D> _collider2D;               ///< own collider, taken at creation

    /// Takes the first collider on the object.
    void OnCreate() override;
    /// A vehicle collider's touch gives the collider the new material.
    void OnContactBegin(const Engine::Contact2D& contact) override;
};

}  // namespace Tamberlo
