#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/RgbaImage.h"

namespace Tamberlo::Engine {

/// Turns SVG documents into RGBA pixels with librsvg and cairo. A document that cannot be read or
/// drawn is reported as an error line naming it, and a solid magenta placeholder stands in for it.
class SvgRasterizer {
public:
    /// Colour of the placeholder returned for unreadable documents.
    static constexpr glm::u8vec4 kPlaceholderColor{255, 0, 255, 255};
    /// Largest width or height, in pixels, that is rasterised.
    static constexpr int kMaxSide = 8192;

    /// The document's own size in SVG pixels (96 per inch); empty, with an error logged, when the
    /// document is unreadable or has no usable size. label names it in the error.
    static std::optional<glm::vec2> IntrinsicSize(std::string_view svg, std::string_view label);
    /// Draws the document scaled to fit width x height pixels (its aspect kept, centred).
    static RgbaImage Rasterize(std::string_view svg, int width, int height, std::string_view label);
    /// Reads a whole file; empty, with an error logged, when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path);
    /// Reads and draws a file at width x height pixels; the placeholder when it cannot be read.
    static RgbaImage RasterizeFile(const std::string& path, int width, int height);
};

}  // namespace Tamberlo::Engine
