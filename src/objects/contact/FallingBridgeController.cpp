#include "objects/contact/FallingBridgeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Wait.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace Tamberlo {

namespace {

// Game-time sums carry rounding; a due time this close counts as reached.
constexpr double kDueTolerance = 1e-6;

}  // namespace

void FallingBridgeController::OnTriggerEnter(Engine::Collider2D& other) {
    if (other.gameObject().CompareTag(kVehicleTag)) StartFalling();
}

void FallingBridgeController::StartFalling() { StartRoutine(Collapse(time().time())); }

// Each plank's drop is due at a time counted from the start rather than from the previous drop, so
// that frame lengths which do not divide the delays add no lag from plank to plank.
Engine::Routine FallingBridgeController::Collapse(double startTime) {
    double due = startTime + static_cast<double>(initialFallDelay);
    const double step = static_cast<double>(fallDelay);
    const std::vector<Engine::Ref<Engine::Rigidbody2D>> parts = bridgeParts;
    for (const auto& part : parts) {
        due += step;
        co_await Engine::Wait::Until([this, due] { return time().time() + kDueTolerance >= due; });
        if (Engine::Rigidbody2D* plank = part.get()) plank->SetBodyType(Engine::RigidbodyType2D::Dynamic);
    }
}

}  // namespace Tamberlo
