/*
 * Schedules the removal of its own object once, at the start.
 */
#include "objects/damage/DelayedDestroyController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Tamberlo {

void DelayedDestroyController::OnStart() {
    // Written as a negation so that a NaN delay also becomes 0.
    if (!(delayTime >= 0.0f))
        delayTime = 0.0f;
    runtime().Destroy(gameObject(), delayTime);
}

}  // namespace Tamberlo
