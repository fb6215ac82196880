/*
 * Leads from a contact to the touched object, throwing on an unset collider rather than
 * dereferencing null.
 */
#include "engine/physics/Contact2D.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace Tamberlo::Engine {

GameObject& Contact2D::gameObject() const {
    if (!collider) throw std::logic_error("Contact2D has no collider");
    return collider->gameObject();
}

}  // namespace Tamberlo::Engine
