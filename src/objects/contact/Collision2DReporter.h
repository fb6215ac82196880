#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

namespace Tamberlo {

/// Reports every contact that begins on its object (or on the body it belongs to) with the other
/// object's tag, to one handler.
class Collision2DReporter : public Engine::Behaviour {
public:
    /// Handler of a contact: the other object's tag.
    using CollidedHandler = std::function<void(const std::string& colliderTag)>;

    /// The one handler; assigning replaces the previous one. Contacts are ignored while it is empty.
    CollidedHandler collidedEvent;

    /// Calls collidedEvent with the other object's tag.
    void OnContactBegin(const Engine::Contact2D& contact) override;
};

}  // namespace Tamberlo
