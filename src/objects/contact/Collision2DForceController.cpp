#include "objects/contact/Collision2DForceController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Contact2D.h"
#include "objects/contact/Collision2DExtentions.h"

namespace Tamberlo {

void Collision2DForceController::OnContactBegin(const Engine::Contact2D& contact) {
    if (!hitEvent || !contact.collider)
        return;
    // Copied: the handler may destroy or re-tag the other object.
    const std::string tag = contact.gameObject().tag();
    // Copied as well: the handler may replace itself while it runs.
    const HitHandler handler = hitEvent;
    handler(Collision2DExtentions::GetImpactForce(contact, time().fixedDeltaTime()), tag);
}

}  // namespace Tamberlo
