#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/render/RenderBackend.h"
#include "engine/render/TextureCoverage.h"

namespace Tamberlo::Engine {

/// Draws through an SDL_Renderer with SDL_RenderGeometry. Does not own the renderer; the textures it
/// made are freed with it. Draws are held until EndFrame (or Flush): consecutive draws with the same
/// texture, blending and clip go to SDL as one; draws hidden by a later opaque quad over the whole
/// target are dropped, and those partly under an opaque band across the whole target are clipped to
/// what the band leaves of them; draws that change no pixel (fully transparent, or outside the clip
/// and the target) are skipped; opaque draws (opaque colours on no texture or a fully opaque one) are
/// written without blending. A large upright textured quad is drawn as the pieces of its texture's
/// TextureCoverage: transparent borders and holes are left out and the fully opaque parts are written
/// without blending. All of it gives the pixels of drawing in order, for less work.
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

    /// Removes the clip.
    void BeginFrame() override;
    /// Drops the draws held so far (the clear hides them) and clears with SDL_RenderClear.
    void Clear(glm::vec4 color) override;
    /// Sets the clip of the draws that follow.
    void SetClip(std::optional<PixelRect> clip) override;
    /// Holds the triangles for the next flush; a failure of SDL_RenderGeometry is logged once.
    void DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    /// Flushes.
    void EndFrame() override { Flush(); }
    /// Sends every held draw to the renderer; call before reading or presenting the target.
    void Flush();
    /// Draws held for the next flush (after merging).
    int pendingDrawCount() const { return static_cast<int>(commands_.size()); }
    /// SDL_RenderGeometry calls made by flushes so far.
    std::int64_t submittedDrawCount() const { return submitted_; }
    /// Smallest area of an upright textured quad on the target that is drawn as its texture's
    /// pieces, pixels; smaller quads are drawn whole (the pixels saved would not pay for the pieces).
    static constexpr float kPieceDrawArea = 64.0f * 64.0f;

    /// Turns counting of filled pixels on or off (off by default: it walks every triangle).
    void SetCountFill(bool count) { countFill_ = count; }
    /// While counting: target pixels covered by the triangles sent to SDL so far, each triangle
    /// clipped to its clip and the target (pixels under several triangles count once per triangle).
    std::int64_t filledPixels() const { return filledPixels_; }

    /// What one kind of draw filled while the breakdown was on: draws with the same label, texture
    /// size and blending add up in one entry.
    struct DrawFill {
        std::string label;          ///< as set by SetDrawLabel before the draw ("" when none)
        glm::ivec2 textureSize{0};  ///< texels; 0x0 for plain colour
        bool blended = true;        ///< drawn with alpha blending
        std::int64_t runs = 0;      ///< held draws (or texture pieces) of this kind that reached SDL
        double pixels = 0.0;        ///< target pixels covered, counted as filledPixels() counts them
    };
    /// Turns the per-draw breakdown on or off (off by default: it walks every triangle). Turning it
    /// on starts an empty breakdown.
    void SetFillBreakdown(bool on);
    /// True while the breakdown is on.
    bool wantsDrawLabels() const override { return breakdown_; }
    /// Names the draws that follow in the breakdown (kept only while it is on).
    void SetDrawLabel(std::string_view label) override;
    /// The breakdown gathered since it was turned on, most pixels first.
    std::vector<DrawFill> fillBreakdown() const;

    /// The renderer drawn to.
    SDL_Renderer* renderer() const { return renderer_; }

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        glm::ivec2 size{0};
        TextureCoverage coverage;
    };
    struct Command {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::optional<SDL_Rect> clip;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        SDL_FRect bounds{};  // of every vertex held for it, target pixels
    };
    // One Hold call while the breakdown is on: which command it went to and its indices there.
    struct LabelledRun {
        std::size_t entry = 0;    // into breakdownEntries_
        std::size_t command = 0;  // into commands_
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
    };
    void ReportOnce(const std::string& what);
    double CoveredPixels(const Command& command, std::size_t firstIndex, std::size_t indexCount) const;
    void NoteRun(SDL_Texture* texture, bool blended, std::size_t firstIndex, std::size_t indexCount);
    bool Visible(std::span<const Vertex> vertices) const;
    void CountFill(const Command& command);
    void DropPending();
    static std::optional<SDL_FRect> AxisAlignedRect(std::span<const SDL_Vertex> vertices, std::span<const int> indices);
    bool HideUnder(const SDL_FRect& cover);
    void Hold(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices, bool opaque);
    bool DrawPieces(const Texture& texture, std::span<const Vertex> vertices, std::span<const int> indices);

    SDL_Renderer* renderer_;
    std::uint32_t generation_ = 0;
    TextureHandle nextHandle_ = 1;
    std::unordered_map<TextureHandle, Texture> textures_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Vertex> converted_;  // one draw's vertices on their way to vertices_
    std::vector<int> indices_;
    std::vector<Command> commands_;
    std::optional<SDL_Rect> clip_;
    std::int64_t submitted_ = 0;
    std::int64_t filledPixels_ = 0;
    bool countFill_ = false;
    bool breakdown_ = false;
    std::string drawLabel_;
    std::vector<DrawFill> breakdownEntries_;
    std::vector<LabelledRun> runs_;
    bool reportedDrawError_ = false;
};

}  // namespace Tamberlo::Engine
