/*
 * Sends solid contacts and trigger entries through one check, which switches off collisions
 * between the object's own collider and the coin's.
 */
#include "objects/contact/IgnoreCoinCollisionController.h"

#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/Physics2D.h"

namespace Tamberlo {

void IgnoreCoinCollisionController::OnCreate() { _collider2D = GetComponent<Engine::Collider2D>(); }

void IgnoreCoinCollisionController::OnContactBegin(const Engine::Contact2D& contact) {
    if (contact.collider) Met(*contact.collider);
}

void IgnoreCoinCollisionController::OnTriggerEnter(Engine::Collider2D& other) { Met(other); }

void IgnoreCoinCollisionController::Met(Engine::Collider2D& other) {
    if (!other.gameObject().CompareTag(GameSettings::COLLIDER_TAG_COIN)) return;
    Engine::Collider2D* own = _collider2D.get();
    // A pair needs two different colliders, so nothing happens when the object has none or meets
    // its own. Other coins still collide until each has been met in turn.
    if (!own || own == &other) return;
    Engine::Physics2D::Of(runtime()).IgnoreCollision(*own, other, true);
}

}  // namespace Tamberlo
