#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace Tamberlo {

/// Reports every contact that begins on its object (or on the body it belongs to) with the contact's
/// impact force and the other object's tag, to one handler.
class Collision2DForceController : public Engine::Behaviour {
public:
    /// Handler of a contact: impact force in newtons, the other object's tag.
    using HitHandler = std::function<void(float hitForce, const std::string& colliderTag)>;

    /// The one handler; assigning replaces the previous one. Contacts are ignored while it is empty.
    HitHandler hitEvent;

    /// Calls hitEvent with Collision2DExtentions::GetImpactForce of the contact and the other tag.
    void OnContactBegin(const Engine::Contact2D& contact) override;
};

}  // namespace Tamberlo
