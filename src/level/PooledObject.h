#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

class ObjectPool;

/// Marks an instance made by a pool, so that the instance can return itself.
class PooledObject : public Engine::Behaviour {
public:
    ObjectPool* pool = nullptr;  ///< the pool that made this instance
};

}  // namespace Tamberlo
