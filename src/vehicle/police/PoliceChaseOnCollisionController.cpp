/*
 * Reacts to the first entry of a tagged vehicle collider by settling on a police vehicle and
 * starting its chase from a routine. A preset reference wins over the search, and the search runs
 * at the entry, before the delay. If neither yields a police vehicle, the routine ends without
 * effect.
 */
#include "vehicle/police/PoliceChaseOnCollisionController.h"

#include <limits>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Wait.h"
#include "engine/physics/Collider2D.h"
#include "vehicle/police/EnemyVehicleController.h"

namespace Tamberlo {

void PoliceChaseOnCollisionController::OnTriggerEnter(Engine::Collider2D& other) {
    if (_chasing || !other.gameObject().CompareTag(kVehicleTag))
        return;
    _chasing = true;
    // Route tiles place the zone and the police vehicle as separate templates, so the zone finds its
    // police vehicle when it is first needed.
    if (!_enemyVehicleController)
        _enemyVehicleController = NearestPolice();
    StartRoutine(StartChaseAfterDelay());
}

Engine::Routine PoliceChaseOnCollisionController::StartChaseAfterDelay() {
    if (_chaseDelay > 0.0f)
        co_await Engine::Wait::Seconds(_chaseDelay);
    // Resolved after the wait, so the result reflects the reference at that moment, not at the
    // entry.
    if (EnemyVehicleController* police = _enemyVehicleController.get())
        police->StartChasing();
}

EnemyVehicleController* PoliceChaseOnCollisionController::NearestPolice() const {
    const glm::vec3 here = transform().position();
    EnemyVehicleController* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const auto& behaviours = runtime().behaviours();
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        auto* police = dynamic_cast<EnemyVehicleController*>(behaviours[i]);
        if (!police || !police->live())
            continue;
        const glm::vec3 d = police->transform().position() - here;
        // The squared distance in the x-y plane is enough for ranking; on a tie the earlier
        // behaviour stays, as the comparison is strict.
        const float distance = d.x * d.x + d.y * d.y;
        if (distance < best) {
            best = distance;
            nearest = police;
        }
    }
    return nearest;
}

}  // namespace Tamberlo
