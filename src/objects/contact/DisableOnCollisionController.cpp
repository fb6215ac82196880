#include "objects/contact/DisableOnCollisionController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "level/GameSpawner.h"

namespace Tamberlo {

void DisableOnCollisionController::OnTriggerEnter(Engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(kVehicleTag) || objectsToDisable.empty()) return;
    for (const auto& object : objectsToDisable)
        if (Engine::GameObject* target = object.get()) target->SetActive(false);
    Engine::GameObject* released = releasedObject.get();
    if (!released) return;
    // Without a spawner there is no route anchor: the object stays where it is in the hierarchy.
    if (GameSpawner::Instance && GameSpawner::Instance->_anchorLayer01)
        released->transform().SetParent(GameSpawner::Instance->_anchorLayer01, true);
}

}  // namespace Tamberlo
