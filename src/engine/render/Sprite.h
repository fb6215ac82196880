#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"

namespace Tamberlo::Engine {

/// A piece of vector art: SVG source, how many of its pixels make one world unit, and the pivot the
/// renderer places at the object's position. The SVG is read once, at construction, for its size.
class Sprite : public Asset {
public:
    /// Size in SVG pixels given to a sprite whose document cannot be read.
    static constexpr float kPlaceholderPixels = 64.0f;

    /// Reads the SVG's size; an unreadable document logs an error naming the sprite, and the sprite
    /// then draws as the magenta placeholder. pixelsPerUnit must be > 0.
    Sprite(std::string name, std::string svg, float pixelsPerUnit = 100.0f, glm::vec2 pivot = {0.5f, 0.5f});
    /// A sprite from an SVG file, named after the path; unreadable files give the placeholder.
    static std::unique_ptr<Sprite> FromFile(const std::string& path, float pixelsPerUnit = 100.0f,
                                            glm::vec2 pivot = {0.5f, 0.5f});

    /// Name used in log lines.
    const std::string& name() const { return name_; }
    /// The SVG document.
    const std::string& svg() const { return svg_; }
    /// False when the document could not be read (the placeholder is drawn).
    bool valid() const { return valid_; }
    /// The document's size in SVG pixels.
    glm::vec2 pixelSize() const { return pixelSize_; }
    /// SVG pixels per world unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Changes the scale; throws ArgumentOutOfRangeError("pixelsPerUnit") unless > 0.
    void SetPixelsPerUnit(float pixelsPerUnit);
    /// Point of the art placed at the object's position: (0, 0) bottom-left, (1, 1) top-right.
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot) { pivot_ = pivot; }
    /// Size in world units (pixelSize / pixelsPerUnit).
    glm::vec2 size() const { return pixelSize_ / pixelsPerUnit_; }

private:
    std::string name_;
    std::string svg_;
    glm::vec2 pixelSize_{kPlaceholderPixels};
    float pixelsPerUnit_ = 100.0f;
    glm::vec2 pivot_{0.5f};
    bool valid_ = false;
};

}  // namespace Tamberlo::Engine
