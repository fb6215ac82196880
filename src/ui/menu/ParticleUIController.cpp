/*
 * Scatters copies of a particle template at random points inside a rectangle, one after another
 * with a pause between them, as a routine that runs alongside the menu.
 */
#include "ui/menu/ParticleUIController.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Wait.h"

namespace Tamberlo {

void ParticleUIController::ShowParticles() { StartRoutine(ShowParticles_()); }

Engine::Routine ParticleUIController::ShowParticles_() {
    if (!particlePrefab) {
        Engine::Log::Error("ParticleUIController: no particle template; nothing to show");
        co_return;
    }
    // The count is compared as a float, so a fraction rounds up: 2.5 gives three bursts, and zero
    // or less gives none.
    for (int i = 0; static_cast<float>(i) < _particleNum; ++i) {
        Engine::Random& random = runtime().random();
        const float x = random.Range(_xMin, _xMax);
        const float y = random.Range(_yMin, _yMax);
        // Placed at depth 0 with the identity rotation.
        runtime().Instantiate(*particlePrefab, glm::vec3(x, y, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        co_await Engine::Wait::Seconds(kBurstInterval);
    }
}

}  // namespace Tamberlo
