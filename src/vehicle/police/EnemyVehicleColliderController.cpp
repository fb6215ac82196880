#include "vehicle/police/EnemyVehicleColliderController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wait.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Contact2D.h"
#include "vehicle/police/EnemyVehicleController.h"

namespace Tamberlo {

void EnemyVehicleColliderController::OnTriggerEnter(Engine::Collider2D& other) {
    // Zones, coins and other triggers of the route overlap the detector as the police drives through
    // them; only a body that would collide uses the detector up.
    if (chasing || other.isTrigger())
        return;
    chasing = true;
    if (!other.gameObject().CompareTag(kVehicleTag))
        return;
    if (EnemyVehicleController* police = _enemyVehicleController.get())
        police->StartChasing();
    StartRoutine(BecomeSolid());
}

Engine::Routine EnemyVehicleColliderController::BecomeSolid() {
    if (isE03) {
        if (_enemyCollider)
            _enemyCollider->SetOffset(kOffsetE03);
        co_await Engine::Wait::Seconds(kSolidDelayE03);
    } else {
        co_await Engine::Wait::Seconds(kSolidDelay);
    }
    if (_enemyCollider)
        _enemyCollider->SetIsTrigger(false);
}

void EnemyVehicleColliderController::OnContactBegin(const Engine::Contact2D& contact) {
    if (busted || !contact.collider || !contact.collider->gameObject().CompareTag(kVehicleTag))
        return;
    busted = true;
    if (EnemyVehicleController* police = _enemyVehicleController.get())
        police->StopChasing();
}

}  // namespace Tamberlo
