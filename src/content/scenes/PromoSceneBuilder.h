#pragma once

namespace Tamberlo::Engine {
class Scene;
}

namespace Tamberlo {

/// Builds "AdScene", the promo shown at launch.
class PromoSceneBuilder {
public:
    /// Fills the scene; the hooks run after it returns.
    static void Build(Engine::Scene& scene);
};

}  // namespace Tamberlo
