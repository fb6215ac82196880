#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo {

/// Holds a body's centre of mass at an authored point, checked every frame. The body keeps an
/// explicit centre through collider and body changes itself, so the centre is set again only when
/// the point, the body or the body's own centre differs from what was set last.
class CenterOfMassController : public Engine::Behaviour {
public:
    glm::vec2 centerOfMass{0.0f};       ///< the point, in the body's local frame, metres
    Engine::Rigidbody2D* rb = nullptr;  ///< the body it pins

    /// Sets the body's centre when it is not already the point.
    void OnUpdate() override;

private:
    Engine::Ref<Engine::Rigidbody2D> pinned_;  // the body last given the point
    glm::vec2 pinnedCenter_{0.0f};              // the point it was given, metres
};

}  // namespace Tamberlo
