#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GradientRenderer.h"

namespace Tamberlo {

/// Turns a sky drawn as opaque layers over each other (flat colour bands, a picture whose background
/// is a top-to-bottom gradient) into the bands of one gradient that shows the same colours, so the
/// sky's area is filled once.
class SkyGradient {
public:
    using Band = Engine::GradientRenderer::Band;

    /// One opaque layer of the sky: bands in the sky's units over a horizontal stretch.
    struct Layer {
        float left = 0.0f;        ///< sky units
        float right = 0.0f;       ///< sky units
        std::vector<Band> bands;  ///< opaque colours only
    };
    /// What shows where layers drawn in order overlap.
    struct Resolved {
        float left = 0.0f;        ///< sky units: the stretch every layer covers
        float right = 0.0f;       ///< sky units
        std::vector<Band> bands;  ///< top to bottom, none overlapping
    };
    /// A picture whose first painted element is a rectangle over the whole document filled with an
    /// opaque vertical gradient from its top edge to its bottom edge.
    struct Backdrop {
        std::vector<Band> bands;  ///< in the picture's height: 1 at the top edge, 0 at the bottom
        std::string rest;         ///< the document without that rectangle
    };

    /// The bands seen from the front when the layers are drawn in the given order (later ones in
    /// front), over the stretch all of them cover; empty when a colour is not opaque, a layer has no
    /// band or the layers share no stretch.
    static std::optional<Resolved> Resolve(std::span<const Layer> layersInDrawOrder);

    /// The backdrop of an SVG document; empty unless the document has that exact shape: a root
    /// sized in pixels (any viewBox starting at 0 0 and matching that size), only definitions before
    /// the rectangle, a `linearGradient` from (0, 0) to (0, 1) of the bounding box without transform
    /// or reference, stops of `#rgb`/`#rrggbb` colours at full opacity, and a rectangle at 0, 0 of the
    /// document's size with nothing but its fill.
    static std::optional<Backdrop> ReadBackdrop(std::string_view svg);
};

}  // namespace Tamberlo
