#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Tamberlo::Engine {
class ParticleSystem;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Sends a pooled one-shot particle effect back to its pool once every particle system in it has
/// finished: stopped emitting and nothing left alive.
class ParticleEffectReturn : public Engine::Behaviour {
public:
    /// Takes the particle systems of the object and its children.
    void OnCreate() override;
    /// Returns the object to its pool when every system has finished.
    void OnUpdate() override;
    /// True when no system in the effect plays or has a particle alive.
    bool Finished() const;
    /// Clears every system of the effect and plays it from the start of its cycle.
    void Restart();

private:
    std::vector<Engine::Ref<Engine::ParticleSystem>> systems_;
};

}  // namespace Tamberlo
