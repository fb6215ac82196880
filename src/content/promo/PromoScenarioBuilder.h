#pragma once

namespace Tamberlo::Engine {
class GameObject;
class Scene;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class SpriteLibrary;

/// Builds the world-space scenarios of the promo: the logo over a slow landscape, one short drive
/// per episode in that episode's scenery, and the line-up of the vehicles. Each scenario is a root
/// object of its own, so the promo switches it on and off as a whole; its motion starts when it is
/// switched on.
class PromoScenarioBuilder {
public:
    /// The roots built; a scenario whose episode art is missing from the library is an empty root.
    struct Scenarios {
        Engine::GameObject* logo = nullptr;         ///< the game's logo
        Engine::GameObject* yellowstone = nullptr;  ///< E01: coins to collect
        Engine::GameObject* arizona = nullptr;      ///< E02: an obstacle smashed
        Engine::GameObject* paris = nullptr;        ///< E03: a pig carried in the back
        Engine::GameObject* miami = nullptr;        ///< E04: the police in pursuit
        Engine::GameObject* cars = nullptr;         ///< the vehicles of the shop
    };

    /// Seconds after the Arizona scenario is switched on at which the vehicle reaches the obstacle.
    static constexpr float kArizonaHitSeconds = 2.0f;
    /// Seconds after the Paris scenario is switched on at which the pig hops (with its two squeals).
    static constexpr float kPigHopSeconds[2] = {1.5f, 2.5f};

    /// Builds every scenario in scene, with the camera that shows them.
    static Scenarios Build(Engine::Scene& scene, const SpriteLibrary& art);
};

}  // namespace Tamberlo
