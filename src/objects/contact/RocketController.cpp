/*
 * Sounds the launch once, then compares the height with a limit each frame until the rocket is
 * removed.
 */
#include "objects/contact/RocketController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "objects/ObjectSounds.h"

namespace Tamberlo {

void RocketController::OnStart() {
    if (ObjectSounds* sounds = ObjectSounds::Current()) sounds->PlaySound(kLaunchSound, false);
}

void RocketController::OnUpdate() {
    if (!testAltitude || transform().position().y <= kMaxAltitude) return;
    // A further update before the removal takes effect then asks for nothing.
    testAltitude = false;
    runtime().Destroy(gameObject());
}

}  // namespace Tamberlo
