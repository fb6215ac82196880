#pragma once

#include <array>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace Tamberlo::Engine {

class Sprite;

/// Draws a sprite at its object's transform, the sprite's pivot on the object's position.
class SpriteRenderer : public Renderer {
public:
    /// The art; nothing is drawn while it is null.
    const Sprite* sprite = nullptr;
    /// Multiplies the art's colour and alpha (straight RGBA, 0..1).
    glm::vec4 color{1.0f};
    /// Mirrors the art left to right about the pivot.
    bool flipX = false;
    /// Mirrors the art top to bottom about the pivot.
    bool flipY = false;

    /// The world box of the sprite's rectangle under the object's transform; a point at the object's
    /// position when there is no sprite.
    Bounds2D bounds() const override;
    /// Draws the sprite's texture, rasterised for the size it covers on the target.
    void Render(RenderContext& context) override;

    /// The rectangle's corners in world units: top-left, top-right, bottom-right, bottom-left of the
    /// drawn image (after flipping).
    std::array<glm::vec3, 4> WorldCorners() const;
};

}  // namespace Tamberlo::Engine
