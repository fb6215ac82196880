#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/RenderBackend.h"

namespace Tamberlo::Engine {

/// Draws through an SDL_Renderer with SDL_RenderGeometry. Does not own the renderer; the textures it
/// made are freed with it.
class SdlRenderBackend : public RenderBackend {
public:
    /// Draws with renderer, which must outlive the back end.
    explicit SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    /// Size of the current render target (the window when none is set), pixels.
    glm::ivec2 TargetSize() const override;
    bool drawsPixels() const override { return true; }
    std::uint32_t deviceGeneration() const override { return generation_; }
    /// Called after SDL reported lost render targets or a device reset: frees every texture (their
    /// contents are gone) so the caches make them again.
    void OnDeviceReset();

    /// A static RGBA texture, alpha-blended and linearly filtered; 0 (with an error logged) on failure.
    TextureHandle CreateTexture(glm::ivec2 size, std::span<const std::uint8_t> rgba) override;
    /// Frees the SDL texture of a handle.
    void DestroyTexture(TextureHandle texture) override;
    /// Number of live textures.
    int textureCount() const { return static_cast<int>(textures_.size()); }

    /// Removes the clip and sets alpha blending for plain colour.
    void BeginFrame() override;
    /// SDL_RenderClear with the colour.
    void Clear(glm::vec4 color) override;
    /// SDL_RenderSetClipRect.
    void SetClip(std::optional<PixelRect> clip) override;
    /// SDL_RenderGeometry; a failure is logged once per back end.
    void DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;

    /// The renderer drawn to.
    SDL_Renderer* renderer() const { return renderer_; }

private:
    void ReportOnce(const std::string& what);

    SDL_Renderer* renderer_;
    std::uint32_t generation_ = 0;
    TextureHandle nextHandle_ = 1;
    std::unordered_map<TextureHandle, SDL_Texture*> textures_;
    std::vector<SDL_Vertex> scratch_;
    bool reportedDrawError_ = false;
};

}  // namespace Tamberlo::Engine
