#pragma once

namespace Tamberlo::Engine {
class Contact2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// How hard a contact struck, shared by every behaviour that weighs contacts by their force.
class Collision2DExtentions {
public:
    Collision2DExtentions() = delete;

    /// The impact force of a contact in newtons: the normal impulses of all its points (N·s, from the
    /// step in which it began) summed and divided by the fixed physics step in seconds. A step that is
    /// not positive gives 0, as does a contact without points.
    static float GetImpactForce(const Engine::Contact2D& collision, float fixedDeltaTime);
};

}  // namespace Tamberlo
