#include "objects/contact/ChangeMaterialOnCollisionController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Contact2D.h"

namespace Tamberlo {

void ChangeMaterialOnCollisionController::OnCreate() { _collider2D = GetComponent<Engine::Collider2D>(); }

void ChangeMaterialOnCollisionController::OnContactBegin(const Engine::Contact2D& contact) {
    if (!contact.gameObject().CompareTag(kVehicleTag)) return;
    // An unset material would quietly reset the surface to the engine's default instead.
    if (!_physicsMaterial2D) return;
    if (Engine::Collider2D* collider = _collider2D.get()) collider->SetSharedMaterial(_physicsMaterial2D);
}

}  // namespace Tamberlo
