#pragma once

#include <glm/glm.hpp>

#include "engine/anim/IAnimatedColor.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {

class RectTransform;
struct UiDrawContext;

/// Something a canvas draws inside its object's rect: an image or a label. It may be a touch
/// target (raycastTarget), so the event system can hit it. Creation gives the object a
/// RectTransform when it has none.
class Graphic : public Behaviour, public IAnimatedColor {
public:
    /// Gives the object its RectTransform (a subclass overriding this calls it first).
    void OnCreate() override;

    /// Tint, straight RGBA 0..1 (the alpha is multiplied by the CanvasGroups above).
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 color) { color_ = color; }
    /// True when pointers can hit this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }
    /// The object's rect transform (added when missing).
    RectTransform& rectTransform();
    /// The rect transform when there is one, else null.
    const RectTransform* existingRectTransform() const;

    /// Animations drive the tint.
    void SetAnimatedColor(glm::vec4 color) final { SetColor(color); }
    /// True when the tint has exactly color's bits.
    bool ShowsAnimatedColor(glm::vec4 color) const final;
    /// False: the tint is only stored.
    bool AnimatedColorRunsCode() const final { return false; }

    /// True when a canvas-space point hits this graphic (inside its rect).
    virtual bool HitTest(glm::vec2 canvasPoint) const;
    /// Draws with the canvas' context; groupAlpha is the product of the CanvasGroup alphas above.
    virtual void Draw(UiDrawContext& context, float groupAlpha) = 0;

protected:
    /// raycastTargetByDefault: whether a new graphic of this kind takes pointers.
    explicit Graphic(bool raycastTargetByDefault) : raycastTarget_(raycastTargetByDefault) {}

private:
    glm::vec4 color_{1.0f};
    bool raycastTarget_;
};

}  // namespace Tamberlo::Engine
