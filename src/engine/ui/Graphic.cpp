#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/SameBits.h"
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
    return SameBits(color_, color);
}

bool Graphic::HitTest(glm::vec2 canvasPoint) const {
    const RectTransform* rt = existingRectTransform();
    return rt && rt->ContainsCanvasPoint(canvasPoint);
}

}  // namespace Tamberlo::Engine
