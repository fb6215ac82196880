/*
 * Gathers the effect's particle systems at creation, checks them every frame and hands the object
 * to its pool once all have finished, while Restart makes the same instance ready for another
 * showing.
 */
#include "objects/ParticleEffectReturn.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "level/ObjectPool.h"
#include "level/PooledObject.h"

namespace Tamberlo {

void ParticleEffectReturn::OnCreate() {
    for (Engine::ParticleSystem* system : gameObject().GetComponentsInChildren<Engine::ParticleSystem>(true))
        systems_.emplace_back(system);
}

bool ParticleEffectReturn::Finished() const {
    for (const auto& ref : systems_)
        if (const Engine::ParticleSystem* system = ref.get())
            if (system->isPlaying() || system->particleCount() > 0)
                return false;
    // An effect without systems, or whose systems are all gone, counts as finished, so it goes
    // back on its next update.
    return true;
}

void ParticleEffectReturn::Restart() {
    for (const auto& ref : systems_)
        if (Engine::ParticleSystem* system = ref.get()) {
            system->Clear();
            system->Stop();
            system->Play();
        }
}

void ParticleEffectReturn::OnUpdate() {
    if (!Finished())
        return;
    auto* pooled = GetComponent<PooledObject>();
    if (pooled && pooled->pool)
        pooled->pool->ReturnObject(&gameObject());
}

}  // namespace Tamberlo
