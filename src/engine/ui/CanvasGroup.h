#pragma once

#include "engine/anim/IAnimatedColor.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {

class GameObject;

/// Fades and locks a whole subtree of the interface: its alpha multiplies every graphic below,
/// blocksRaycasts false lets touches pass through the subtree to what lies beneath, and
/// interactable false makes the buttons below ignore taps. A subtree at alpha 0 cannot be hit
/// either. Only enabled groups count.
class CanvasGroup : public Behaviour, public IAnimatedColor {
public:
    /// Opacity 0..1 multiplied into everything below.
    float alpha() const { return alpha_; }
    /// Kept within 0..1; NaN counts as 0.
    void SetAlpha(float alpha);
    /// False: the subtree takes no touches.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    /// False: buttons below ignore taps.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    /// Animations drive the alpha (the colour's a).
    void SetAnimatedColor(glm::vec4 color) final { SetAlpha(color.a); }
    /// True when the alpha has exactly the bits SetAlpha(color.a) would store.
    bool ShowsAnimatedColor(glm::vec4 color) const final;
    /// False: the alpha is only stored.
    bool AnimatedColorRunsCode() const final { return false; }

    /// Product of the alphas of the enabled groups on the object and above it.
    static float EffectiveAlpha(const GameObject& object);
    /// False when an enabled group on the object or above it is not interactable.
    static bool IsInteractable(const GameObject& object);

private:
    static float Kept(float alpha);

    float alpha_ = 1.0f;
    bool blocksRaycasts_ = true;
    bool interactable_ = true;
};

}  // namespace Tamberlo::Engine
