#pragma once

#include <glm/glm.hpp>

namespace Tamberlo::Engine {

/// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates. Interface rects
/// are in canvas units with y up, so that corner is the bottom-left; ImmediateGui rects are in
/// screen pixels with y down, so there it is the top-left.
struct Rect {
    float x = 0.0f;       ///< smallest x
    float y = 0.0f;       ///< smallest y
    float width = 0.0f;   ///< extent along x
    float height = 0.0f;  ///< extent along y

    /// The corner with the smallest coordinates.
    glm::vec2 min() const { return {x, y}; }
    /// The corner with the largest coordinates.
    glm::vec2 max() const { return {x + width, y + height}; }
    /// Width and height.
    glm::vec2 size() const { return {width, height}; }
    /// The middle point.
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when p lies inside or on the border.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Tamberlo::Engine
