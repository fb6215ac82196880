#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class GameObject;
class Prefab;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

/// Keeps a stack of inactive instances of one template; hands them out activated and takes them back.
/// Every instance is a child of the pool's object and lives as long as it.
class ObjectPool : public Engine::Behaviour {
public:
    const Engine::Prefab* prefab = nullptr;      ///< what the pool instantiates
    std::int32_t initialSize = 0;                ///< instances made on the pool's first frame
    std::vector<Engine::GameObject*> instances;  ///< idle instances, most recently returned last (top)

    /// An active instance: the top of the stack, or a new one when the stack is empty.
    Engine::GameObject* GetObject();
    /// Deactivates obj and pushes it (no check that it is this pool's or already idle).
    void ReturnObject(Engine::GameObject* obj);
    /// Returns every active pooled instance at or below the pool's object, depth first.
    void Reset();

    void OnStart() override;

private:
    Engine::GameObject* CreateInstance();
};

}  // namespace Tamberlo
