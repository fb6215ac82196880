#include "selection/ScrollScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tamberlo {

void ScrollScaler::OnCreate() {
    if (!myTransform) myTransform = &Engine::RectTransform::Of(gameObject());
}

void ScrollScaler::OnUpdate() {
    if (!myTransform) return;
    _x = std::fabs(myTransform->localPivotPosition().x);
    // Past the vanishing distance the element stays at nothing rather than turning mirrored.
    _scale = std::max(0.0f, 1.0f - _x / kVanishingDistance);
    transform().SetLocalScale({_scale, _scale, 0.0f});
}

}  // namespace Tamberlo
