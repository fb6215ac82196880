#include "objects/ItemColliderController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/Physics2D.h"

namespace Tamberlo {

void ItemColliderController::OnContactBegin(const Engine::Contact2D& contact) {
    if (!contact.collider) return;
    Engine::Collider2D& other = *contact.collider;
    if (other.gameObject().CompareTag(kVehicleTag)) {
        OnItemCollided.Invoke();
        return;
    }
    if (!other.gameObject().CompareTag(kEnemyTag)) return;
    // The collectable's root may carry the solid collider; the touched part's own colliders are
    // switched off too, since a root without one would otherwise leave the police bouncing off the item.
    if (Engine::Transform* parent = transform().parent())
        if (auto* parentCollider = parent->gameObject().GetComponent<Engine::Collider2D>())
            Engine::Physics2D::Of(runtime()).IgnoreCollision(*parentCollider, other);
    IgnoreOwnColliders(other);
}

void ItemColliderController::OnTriggerEnter(Engine::Collider2D& other) {
    if (other.gameObject().CompareTag(kVehicleTag)) {
        OnItemCollided.Invoke();
        return;
    }
    if (other.gameObject().CompareTag(kEnemyTag)) IgnoreOwnColliders(other);
}

void ItemColliderController::IgnoreOwnColliders(Engine::Collider2D& enemy) {
    auto& physics = Engine::Physics2D::Of(runtime());
    for (auto* own : gameObject().GetComponents<Engine::Collider2D>()) physics.IgnoreCollision(*own, enemy);
}

}  // namespace Tamberlo
