#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class Collider2D;
class Contact2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Lets coins pass: the first meeting with a coin's collider switches collisions between it and the
/// object's own collider off for good (a falling plank or rock does not catch on the coins).
class IgnoreCoinCollisionController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Collider2D> _collider2D;  ///< own collider, taken at creation

    /// Takes the first collider on the object.
    void OnCreate() override;
    /// A coin's collider touching the object is ignored from now on.
    void OnContactBegin(const Engine::Contact2D& contact) override;
    /// A coin's collider met as a trigger is ignored from now on.
    void OnTriggerEnter(Engine::Collider2D& other) override;

private:
    void Met(Engine::Collider2D& other);
};

}  // namespace Tamberlo
