#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class GameObject;
class Prefab;
class Runtime;
class Scene;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class ObjectPool;

/// The pools of one runtime's one-shot particle effects (a collected coin's sparkle): one pool per
/// template and scene, so an effect shown again and again is built once and reused. Each pool is
/// an object at the root of its scene, named "ParticleEffects/<template>", and goes with it.
class ParticleEffectPools : public Engine::Asset {
public:
    /// Name in the runtime's asset registry.
    static constexpr std::string_view kAssetName = "ParticleEffectPools";

    /// The runtime's instance, made on first use.
    static ParticleEffectPools& Of(Engine::Runtime& runtime);

    /// Shows the effect at position (world units) in scene: an idle instance of prefab (a new one
    /// when none is idle), its particle systems cleared and played from the start. The instance
    /// goes back to its pool by itself once its systems have finished.
    Engine::GameObject& Show(const Engine::Prefab& prefab, Engine::Scene& scene, glm::vec3 position);
    /// The pool of prefab in scene; null until the effect was first shown there.
    ObjectPool* PoolOf(const Engine::Prefab& prefab, const Engine::Scene& scene) const;

private:
    struct Entry {
        const Engine::Prefab* prefab;
        const Engine::Scene* scene;
        Engine::Ref<ObjectPool> pool;
    };
    ObjectPool& PoolFor(const Engine::Prefab& prefab, Engine::Scene& scene);

    std::vector<Entry> entries_;
};

}  // namespace Tamberlo
