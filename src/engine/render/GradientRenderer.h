#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace Tamberlo::Engine {

/// Fills horizontal bands of its object's local space with colours that run linearly from each
/// band's top edge to its bottom edge: a backdrop such as a sky, drawn as plain coloured quads (an
/// opaque band is written without blending). Meant for upright objects; each band is cut to a pixel
/// beyond the target before it is drawn, so a band across the whole view reaches the back end as
/// one quad over the whole width of the target.
class GradientRenderer : public Renderer {
public:
    /// One band: the colour at its top edge blends linearly into the colour at its bottom edge.
    struct Band {
        float top = 0.0f;            ///< local units, above bottom
        float bottom = 0.0f;         ///< local units
        glm::vec4 topColor{1.0f};    ///< straight RGBA, 0..1
        glm::vec4 bottomColor{1.0f}; ///< straight RGBA, 0..1

        friend bool operator==(const Band&, const Band&) = default;
    };

    /// The bands, in any order; bands whose top is not above their bottom draw nothing.
    std::vector<Band> bands;
    /// Left edge of every band, local units.
    float left = -1.0f;
    /// Right edge of every band, local units.
    float right = 1.0f;

    /// The colour a band shows at local height y (clamped to the band).
    static glm::vec4 ColorAt(const Band& band, float y);

    /// The world box of all the bands.
    Bounds2D bounds() const override;
    /// Draws each band that shows on the target as one quad.
    void Render(RenderContext& context) override;
};

}  // namespace Tamberlo::Engine
