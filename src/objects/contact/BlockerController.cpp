/*
 * Solid contacts and trigger entries end in the same tag check, and a match destroys the object
 * this behaviour sits on, not the one that touched it.
 */
#include "objects/contact/BlockerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2D.h"

namespace Tamberlo {

void BlockerController::OnContactBegin(const Engine::Contact2D& contact) { Touched(contact.gameObject()); }

void BlockerController::OnTriggerEnter(Engine::Collider2D& other) { Touched(other.gameObject()); }

void BlockerController::Touched(const Engine::GameObject& other) {
    if (other.CompareTag(kVehicleTag)) runtime().Destroy(gameObject());
}

}  // namespace Tamberlo
