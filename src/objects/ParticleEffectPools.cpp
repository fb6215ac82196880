/*
 * Shows particle effects from pools kept per prefab and scene, so one prefab used in two scenes
 * has two pools. Show obtains the pool, creating it on first use, then places an instance and
 * restarts it. The set of pools is itself stored as an asset of the runtime, so callers with the
 * same runtime share it.
 */
#include "objects/ParticleEffectPools.h"

#include <memory>
#include <string>

#include "engine/core/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "level/ObjectPool.h"
#include "objects/ParticleEffectReturn.h"

namespace Tamberlo {

ParticleEffectPools& ParticleEffectPools::Of(Engine::Runtime& runtime) {
    Engine::AssetRegistry& assets = runtime.assets();
    if (auto* pools = assets.Get<ParticleEffectPools>(kAssetName))
        return *pools;
    return assets.Add(std::string(kAssetName), std::make_unique<ParticleEffectPools>());
}

ObjectPool* ParticleEffectPools::PoolOf(const Engine::Prefab& prefab, const Engine::Scene& scene) const {
    for (const Entry& entry : entries_)
        if (entry.prefab == &prefab && entry.scene == &scene)
            if (ObjectPool* pool = entry.pool.get())
                return pool;
    return nullptr;
}

ObjectPool& ParticleEffectPools::PoolFor(const Engine::Prefab& prefab, Engine::Scene& scene) {
    if (ObjectPool* pool = PoolOf(prefab, scene))
        return *pool;
    // A pool gone with its scene leaves a dead entry; a later scene may sit at the same address.
    std::erase_if(entries_, [](const Entry& entry) { return !entry.pool; });
    // The holder lives in the scene it serves, which ties the pool's lifetime to that scene.
    Engine::GameObject& holder = scene.CreateGameObject("ParticleEffects/" + prefab.name());
    auto& pool = holder.AddComponent<ObjectPool>();
    pool.prefab = &prefab;
    entries_.push_back(Entry{&prefab, &scene, Engine::Ref<ObjectPool>(&pool)});
    return pool;
}

Engine::GameObject& ParticleEffectPools::Show(const Engine::Prefab& prefab, Engine::Scene& scene,
                                             glm::vec3 position) {
    ObjectPool& pool = PoolFor(prefab, scene);
    Engine::GameObject* instance = pool.GetObject();
    // Moved before the restart, so the effect does not begin where a reused instance last stood.
    instance->transform().SetPosition(position);
    auto* effect = instance->GetComponent<ParticleEffectReturn>();
    // Added only when the instance lacks one; a reused instance keeps its component.
    if (!effect)
        effect = &instance->AddComponent<ParticleEffectReturn>();
    effect->Restart();
    return *instance;
}

}  // namespace Tamberlo
