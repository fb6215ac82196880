#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class GameObject;
class Transform;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// An obstacle the promo's vehicle smashes: once the scrolling carries it to the vehicle the whole
/// piece is swapped for its fragments, which fly off and fall.
class PromoBreakable : public Engine::Behaviour {
public:
    /// One flying piece.
    struct Fragment {
        Engine::Transform* piece = nullptr;  ///< the fragment object, hidden until the hit
        glm::vec2 velocity{0.0f};            ///< metres per second at the hit, y up
        float spin = 0.0f;                   ///< degrees per second, counter-clockwise
    };

    Engine::GameObject* intact = nullptr;  ///< the whole piece, hidden at the hit
    std::vector<Fragment> fragments;       ///< the pieces shown at the hit
    float hitX = 0.0f;                     ///< world x at which the vehicle reaches it, metres
    float gravity = 14.0f;                 ///< metres per second squared pulling the pieces down

    /// Hides the fragments.
    void OnStart() override;
    /// Watches for the vehicle, then flies the fragments.
    void OnUpdate() override;
    /// True once the vehicle has hit it.
    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

}  // namespace Tamberlo
