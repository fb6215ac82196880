#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Vertex.h"
#include "engine/ui/FillMethod.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageType.h"
#include "engine/ui/Rect.h"

namespace Tamberlo::Engine {

class Sprite;

/// A sprite (or, without one, a plain colour) drawn over its rect. Sliced images keep their
/// border widths for rounded panels; filled images show only part of themselves (gauges, tanks).
/// A touch target unless told otherwise.
class Image : public Graphic {
public:
    /// A white, unfilled, simple image that takes touches.
    Image() : Graphic(true) {}

    /// The art, owned by the asset registry; null draws the colour alone.
    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
    /// How the sprite fills the rect.
    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    /// Which part a filled image shows.
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    /// Shown fraction of a filled image, 0..1.
    float fillAmount() const { return fillAmount_; }
    /// Kept within 0..1; NaN counts as 0.
    void SetFillAmount(float amount);
    /// Simple and filled images keep the sprite's proportions, fitted inside the rect.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
    /// Nine-slice border of a sliced image (x left, y bottom, z right, w top), in sprite pixels,
    /// drawn one canvas unit per pixel; shrunk in proportion when the rect is too small for it.
    glm::vec4 sliceBorder() const { return sliceBorder_; }
    /// Negative sides count as 0.
    void SetSliceBorder(glm::vec4 border);

    /// The part of the rect the art covers (smaller than the rect with preserveAspect).
    Rect drawRect() const;
    /// Builds the triangles in the element's own space (canvas units, y up), tinted by color();
    /// uv (0, 0) is the sprite's top-left. A fill amount of 0 gives no triangles.
    void PopulateMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const;

    /// Draws the mesh in screen pixels with the sprite's texture at the drawn density.
    void Draw(UiDrawContext& context, float groupAlpha) override;

private:
    void AddSimple(Rect r, std::vector<Vertex>& vertices, std::vector<int>& indices) const;
    void AddSliced(Rect r, std::vector<Vertex>& vertices, std::vector<int>& indices) const;
    void AddFilled(Rect r, std::vector<Vertex>& vertices, std::vector<int>& indices) const;

    const Sprite* sprite_ = nullptr;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
    glm::vec4 sliceBorder_{0.0f};
};

}  // namespace Tamberlo::Engine
