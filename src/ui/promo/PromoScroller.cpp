#include "ui/promo/PromoScroller.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tamberlo {

void PromoScroller::OnStart() { startX_ = gameObject().transform().localPosition().x; }

void PromoScroller::OnUpdate() {
    travelled_ += speed * time().deltaTime();
    // The offset is taken from the total rather than stepped each frame, so rounding never drifts.
    const float offset = period > 0.0f ? std::fmod(travelled_, period) : travelled_;
    Engine::Transform& transform = gameObject().transform();
    glm::vec3 position = transform.localPosition();
    position.x = startX_ - offset;
    transform.SetLocalPosition(position);
}

}  // namespace Tamberlo
