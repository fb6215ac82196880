/*
 * Keeps a group's opacity within range and answers, by climbing from an object through its
 * parents, how faded it is and whether it takes taps.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/SameBits.h"

namespace Tamberlo::Engine {

float CanvasGroup::Kept(float alpha) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    return std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Kept(alpha);
}

bool CanvasGroup::ShowsAnimatedColor(glm::vec4 color) const {
    // Both sides are clamped, so an animated 1.5 matches a stored 1.
    return SameBits(alpha_, Kept(color.a));
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    // Groups at 0.5 on the object and its parent give 0.25.
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>())
            if (group->enabled())
                alpha *= group->alpha();
    return alpha;
}

bool CanvasGroup::IsInteractable(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const CanvasGroup* group : t->gameObject().GetComponents<CanvasGroup>())
            if (group->enabled() && !group->interactable())
                return false;
    return true;
}

}  // namespace Tamberlo::Engine
