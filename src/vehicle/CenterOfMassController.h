#pragma once

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Rigidbody2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Holds a body's centre of mass at an authored point, every frame.
class CenterOfMassController : public Engine::Behaviour {
public:
    glm::vec2 centerOfMass{0.0f};       ///< the point, in the body's local frame, metres
    Engine::Rigidbody2D* rb = nullptr;  ///< the body it pins

    void OnUpdate() override;
};

}  // namespace Tamberlo
