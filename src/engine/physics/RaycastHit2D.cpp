/*
 * Looks up the hit collider's body, giving null for a miss.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/physics/Collider2D.h"

namespace Tamberlo::Engine {

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace Tamberlo::Engine
