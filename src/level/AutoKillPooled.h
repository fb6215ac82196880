#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo {

class PooledObject;

/// Returns its instance to its pool a fixed game time after the instance was handed out.
class AutoKillPooled : public Engine::Behaviour {
public:
    float time = 2.0f;                     ///< seconds of game time in use before returning
    PooledObject* pooledObject = nullptr;  ///< the instance's own marker, taken on the first frame
    float accTime = 0.0f;                  ///< seconds since the instance was last activated

    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Tamberlo
