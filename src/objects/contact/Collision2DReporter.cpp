/*
 * Hands the other object's tag to the handler when a contact begins.
 */
#include "objects/contact/Collision2DReporter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Contact2D.h"

namespace Tamberlo {

void Collision2DReporter::OnContactBegin(const Engine::Contact2D& contact) {
    if (!collidedEvent || !contact.collider)
        return;
    // Tag and handler are copied, since the handler may destroy the other object or replace itself
    // while it runs.
    const std::string tag = contact.gameObject().tag();
    const CollidedHandler handler = collidedEvent;
    handler(tag);
}

}  // namespace Tamberlo
