/*
 * Holds a body static from creation and, when a vehicle collider enters the trigger, makes it
 * dynamic and moves it to another parent.
 */
#include "objects/contact/DynamicRigidbodyOnCollisionController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/GameSpawner.h"

namespace Tamberlo {

void DynamicRigidbodyOnCollisionController::OnCreate() {
    if (Engine::Rigidbody2D* body = _rb.get()) body->SetBodyType(Engine::RigidbodyType2D::Static);
}

void DynamicRigidbodyOnCollisionController::OnTriggerEnter(Engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(kVehicleTag)) return;
    Engine::Rigidbody2D* body = _rb.get();
    if (!body) return;
    body->SetBodyType(Engine::RigidbodyType2D::Dynamic);
    // Without a spawner or its anchor only the move is skipped: the body is already dynamic and
    // keeps its place in the hierarchy.
    if (GameSpawner::Instance && GameSpawner::Instance->_anchorLayer01)
        body->transform().SetParent(GameSpawner::Instance->_anchorLayer01, true);
}

}  // namespace Tamberlo
