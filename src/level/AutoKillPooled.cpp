/*
 * Counts game time from each activation and hands the object back to its pool once the limit is
 * reached, so a reused instance starts from zero.
 */
#include "level/AutoKillPooled.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "level/ObjectPool.h"
#include "level/PooledObject.h"

namespace Tamberlo {

void AutoKillPooled::OnEnable() { accTime = 0.0f; }

void AutoKillPooled::OnStart() { pooledObject = GetComponent<PooledObject>(); }

void AutoKillPooled::OnUpdate() {
    accTime += Engine::Behaviour::time().deltaTime();
    if (accTime >= this->time && pooledObject && pooledObject->pool)
        pooledObject->pool->ReturnObject(&gameObject());
}

}  // namespace Tamberlo
