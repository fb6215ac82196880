#pragma once

namespace Tamberlo::Engine {
class Scene;
}

namespace Tamberlo {

/// Builds "MenuScene".
class MenuSceneBuilder {
public:
    /// Fills the scene; the hooks run after it returns.
    static void Build(Engine::Scene& scene);
};

}  // namespace Tamberlo
