#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"

namespace Tamberlo::Engine {

class Runtime;

/// A view into the world. It looks along its transform's +Z axis, with +Y up on screen.
/// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right; their z is
/// the distance along the view axis, in world units.
class Camera : public Behaviour {
public:
    /// Smallest accepted orthographic half height, in world units.
    static constexpr float kMinimumOrthographicSize = 1e-4f;
    /// Accepted field of view range, in degrees.
    static constexpr float kMinimumFieldOfView = 1.0f;
    static constexpr float kMaximumFieldOfView = 179.0f;

    /// The first live camera on an active object tagged "MainCamera"; null when none.
    static Camera* Main(Runtime& runtime);

    /// Orthographic (true) or perspective projection.
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    /// Half the visible height in world units (orthographic).
    float orthographicSize() const { return orthographicSize_; }
    /// Sets the half height; values below kMinimumOrthographicSize or not finite are refused.
    void SetOrthographicSize(float size);
    /// Width over height of the view.
    float aspect() const { return aspect_; }
    /// Sets the aspect; values that are not positive and finite are refused.
    void SetAspect(float aspect);
    /// Drawing order among cameras (lower first).
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    /// Layers drawn by this camera (bit i for layer i).
    std::uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    /// Colour the view is cleared with (RGBA, 0..1).
    glm::vec4 backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(glm::vec4 color) { backgroundColor_ = color; }
    /// Vertical field of view in degrees (perspective).
    float fieldOfView() const { return fieldOfView_; }
    /// Sets the field of view, clamped to kMinimumFieldOfView..kMaximumFieldOfView; not finite is refused.
    void SetFieldOfView(float degrees);

    /// Half the visible height, in world units, at a distance along the view axis.
    float HalfHeightAt(float distance) const;
    /// Viewport point (x, y in 0..1, z distance) to a world point.
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    /// World point to a viewport point (x, y in 0..1 when visible, z distance along the view axis).
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;

private:
    bool orthographic_ = true;
    float orthographicSize_ = 5.0f;
    float aspect_ = 16.0f / 9.0f;
    float depth_ = 0.0f;
    std::uint32_t cullingMask_ = LayerMask::Everything;
    glm::vec4 backgroundColor_{0.0f, 0.0f, 0.0f, 1.0f};
    float fieldOfView_ = 60.0f;
};

}  // namespace Tamberlo::Engine
