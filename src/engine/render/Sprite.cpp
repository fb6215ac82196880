/*
 * Fixes a sprite's state at construction: the scale is checked first, then SvgRasterizer measures
 * the SVG, and a failed measurement keeps the default placeholder size with valid_ false.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/render/SvgRasterizer.h"

namespace Tamberlo::Engine {

Sprite::Sprite(std::string name, std::string svg, float pixelsPerUnit, glm::vec2 pivot)
    : name_(std::move(name)), svg_(std::move(svg)), pivot_(pivot) {
    SetPixelsPerUnit(pixelsPerUnit);
    if (auto size = SvgRasterizer::IntrinsicSize(svg_, name_)) {
        pixelSize_ = *size;
        valid_ = true;
    }
}

std::unique_ptr<Sprite> Sprite::FromFile(const std::string& path, float pixelsPerUnit, glm::vec2 pivot) {
    auto text = SvgRasterizer::ReadFile(path);
    // Empty text makes the constructor's measurement fail, so a missing file still yields a
    // Sprite.
    return std::make_unique<Sprite>(path, text.value_or(std::string()), pixelsPerUnit, pivot);
}

void Sprite::SetPixelsPerUnit(float pixelsPerUnit) {
    // The negated comparison refuses NaN as well.
    if (!(pixelsPerUnit > 0.0f) || !std::isfinite(pixelsPerUnit))
        throw ArgumentOutOfRangeError("pixelsPerUnit");
    pixelsPerUnit_ = pixelsPerUnit;
}

}  // namespace Tamberlo::Engine
