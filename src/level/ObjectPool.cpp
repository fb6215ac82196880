/*
 * Instances move between a stack of idle objects and the callers, and a new one is built only
 * while filling the stack at start or when a request finds it empty. Each new instance gets a
 * marker and is parented to the pool, and Reset relies on both to find the ones still in use.
 */
#include "level/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "level/PooledObject.h"

namespace Tamberlo {

void ObjectPool::OnStart() {
    for (std::int32_t i = 0; i < initialSize; ++i) {
        Engine::GameObject* instance = CreateInstance();
        // A null means there is no prefab, so further rounds would fail as well.
        if (!instance) return;
        instance->SetActive(false);
        instances.push_back(instance);
    }
}

Engine::GameObject* ObjectPool::CreateInstance() {
    if (!prefab) return nullptr;
    Engine::GameObject& instance = runtime().Instantiate(*prefab);
    instance.AddComponent<PooledObject>().pool = this;
    instance.transform().SetParent(&transform(), true);
    return &instance;
}

Engine::GameObject* ObjectPool::GetObject() {
    Engine::GameObject* instance = nullptr;
    if (!instances.empty()) {
        instance = instances.back();
        instances.pop_back();
    } else {
        instance = CreateInstance();
    }
    if (instance) instance->SetActive(true);
    return instance;
}

void ObjectPool::ReturnObject(Engine::GameObject* obj) {
    if (!obj) return;
    obj->SetActive(false);
    instances.push_back(obj);
}

void ObjectPool::Reset() {
    // Collected first: returning deactivates, which would change what a live walk finds.
    std::vector<Engine::GameObject*> active;
    // Idle instances are inactive and stay out of this walk, so none is pushed twice.
    for (PooledObject* marker : gameObject().GetComponentsInChildren<PooledObject>(false))
        active.push_back(&marker->gameObject());
    for (Engine::GameObject* obj : active) ReturnObject(obj);
}

}  // namespace Tamberlo
