#include "engine/ui/Graphic.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Tamberlo::Engine {

void Graphic::OnCreate() {
    RectTransform::Of(gameObject());
}

RectTransform& Graphic::rectTransform() {
    return RectTransform::Of(gameObject());
}

const RectTransform* Graphic::existingRectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

bool Graphic::ShowsAnimatedColor(glm::vec4 color) const {
    // Bits, not values: a NaN or a negative zero handed over must be stored again.
    return std::memcmp(&color_, &color, sizeof color) == 0;
}

bool Graphic::HitTest(glm::vec2 canvasPoint) const {
    const RectTransform* rt = existingRectTransform();
    return rt && rt->ContainsCanvasPoint(canvasPoint);
}

}  // namespace Tamberlo::Engine
