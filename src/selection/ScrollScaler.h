#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class RectTransform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Shrinks an interface element with its horizontal distance from its parent's origin: full size at
/// the origin, two thirds at 1000 canvas units, nothing at 3000.
class ScrollScaler : public Engine::Behaviour {
public:
    /// Canvas units from the parent's origin at which the element has shrunk to nothing.
    static constexpr float kVanishingDistance = 3000.0f;

    Engine::RectTransform* myTransform = nullptr;  ///< the element's own rectangle, taken at creation when unset
    float _x = 0.0f;                               ///< last distance from the parent's origin, canvas units
    float _scale = 1.0f;                           ///< last scale applied

    /// Takes the element's own rectangle when none is set.
    void OnCreate() override;
    /// Scales the element by its distance.
    void OnUpdate() override;
};

}  // namespace Tamberlo
