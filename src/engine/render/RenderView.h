#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Bounds2D.h"

namespace Tamberlo::Engine {

/// How one camera maps the world onto the target: world units (y up) to target pixels (y down).
/// The camera looks along its local +z axis.
class RenderView {
public:
    /// Nearest depth a perspective camera draws, world units.
    static constexpr float kNearPlane = 0.01f;

    /// worldToCamera: the inverse of the camera's world pose. orthographicSize is half the visible
    /// height in world units; fieldOfView the vertical angle in degrees; aspect width over height.
    RenderView(const glm::mat4& worldToCamera, bool orthographic, float orthographicSize, float fieldOfView,
               float aspect, glm::ivec2 targetSize);

    /// Target pixel of a world point; empty when it lies behind a perspective camera.
    std::optional<glm::vec2> WorldToPixel(glm::vec3 world) const;
    /// Target pixels per world unit at a world point (everywhere the same for orthographic views).
    float PixelsPerUnit(glm::vec3 world) const;
    /// True when a box at depth z (world) overlaps the visible area.
    bool IsVisible(const Bounds2D& bounds, float z) const;
    /// Size of the target, pixels.
    glm::ivec2 targetSize() const { return targetSize_; }

private:
    std::optional<glm::vec2> ToNdc(glm::vec3 world) const;

    glm::mat4 worldToCamera_;
    bool orthographic_;
    glm::vec2 halfExtent_;  ///< ortho: half the visible size in world units; perspective: per unit of depth
    glm::ivec2 targetSize_;
};

}  // namespace Tamberlo::Engine
