/*
 * Waits out loaderDelay in game time, if it is above zero, then requests the current scene again;
 * without a scene controller nothing happens.
 */
#include "shell/LoaderController.h"

#include "engine/core/Routine.h"
#include "engine/core/Wait.h"
#include "shell/SceneController.h"

namespace Tamberlo {

void LoaderController::OnStart() { StartRoutine(LoadAfterDelay()); }

Engine::Routine LoaderController::LoadAfterDelay() {
    if (loaderDelay > 0.0f) co_await Engine::Wait::Seconds(loaderDelay);
    if (SceneController* scenes = SceneController::Instance())
        scenes->FadeAndLoadScene(scenes->CurrentSceneName(), true);
}

}  // namespace Tamberlo
