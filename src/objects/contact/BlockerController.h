#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Collider2D;
class Contact2D;
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// A barrier that gives way to the player's vehicle: the vehicle's touch removes the barrier's object,
/// while anything else (police vehicles included) stays blocked.
class BlockerController : public Engine::Behaviour {
public:
    /// Tag of every collider of the player's vehicle.
    static constexpr std::string_view kVehicleTag = "Vehicle";

    /// A vehicle collider touching the barrier removes it.
    void OnContactBegin(const Engine::Contact2D& contact) override;
    /// A vehicle collider entering the barrier's trigger removes it.
    void OnTriggerEnter(Engine::Collider2D& other) override;

private:
    void Touched(const Engine::GameObject& other);
};

}  // namespace Tamberlo
