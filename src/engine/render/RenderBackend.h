#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/PixelRect.h"
#include "engine/render/Vertex.h"

namespace Tamberlo::Engine {

/// Names a texture made by a RenderBackend; 0 is "no texture" (plain coloured triangles).
using TextureHandle = std::uint32_t;

/// Where frames are drawn: coloured or textured triangles in target pixels (origin top-left, y down).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    /// Size of the draw target, pixels.
    virtual glm::ivec2 TargetSize() const = 0;
    /// False for back ends that only count what they are given (no pixels are needed for textures).
    virtual bool drawsPixels() const = 0;
    /// Counts device losses: every texture made before the last change is gone and must be remade.
    virtual std::uint32_t deviceGeneration() const = 0;

    /// Makes a texture of size pixels from straight RGBA bytes (4 per pixel, rows top to bottom).
    /// The bytes may be empty when drawsPixels() is false. Returns 0 on failure.
    virtual TextureHandle CreateTexture(glm::ivec2 size, std::span<const std::uint8_t> rgba) = 0;
    /// Frees a texture; unknown handles and 0 are ignored.
    virtual void DestroyTexture(TextureHandle texture) = 0;

    /// Starts a frame: no clip, nothing drawn yet.
    virtual void BeginFrame() = 0;
    /// Ends a frame: whatever the back end still holds back is drawn now. Nothing by default.
    virtual void EndFrame() {}
    /// Fills the whole target with a colour (0..1 RGBA), ignoring the clip.
    virtual void Clear(glm::vec4 color) = 0;
    /// Limits later draws to a rectangle; empty removes the limit.
    virtual void SetClip(std::optional<PixelRect> clip) = 0;
    /// Draws indexed triangles (three indices each) with an optional texture, alpha-blended.
    virtual void DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;

    /// True while the back end keeps a breakdown of what each draw fills and wants draws named.
    virtual bool wantsDrawLabels() const { return false; }
    /// Names the draws that follow in the breakdown; ignored unless wantsDrawLabels().
    virtual void SetDrawLabel(std::string_view label) { (void)label; }

    /// Draws an axis-aligned rectangle (pixels: x, y top-left, z, w size) with a texture region
    /// (uv: x, y top-left, z, w bottom-right) tinted by color.
    void DrawQuad(TextureHandle texture, glm::vec4 rect, glm::vec4 color,
                  glm::vec4 uv = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
};

}  // namespace Tamberlo::Engine
