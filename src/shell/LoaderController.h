#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Routine;
}

namespace Tamberlo {

/// Placed in a scene, asks the scene controller to load its current scene after a delay.
class LoaderController : public Engine::Behaviour {
public:
    float loaderDelay = 0.0f;  ///< seconds of game time before the request

    void OnStart() override;

private:
    Engine::Routine LoadAfterDelay();
};

}  // namespace Tamberlo
