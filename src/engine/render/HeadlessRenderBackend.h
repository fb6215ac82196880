#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace Tamberlo::Engine {

/// A back end that draws nothing. It answers its target size, hands out texture handles without
/// pixels, and counts (and, while recording, keeps) every draw of the current frame so that tests
/// can check what would have been drawn.
class HeadlessRenderBackend : public RenderBackend {
public:
    /// One DrawTriangles call.
    struct DrawRecord {
        TextureHandle texture = 0;      ///< 0 for plain colour
        std::vector<Vertex> vertices;   ///< as given, target pixels
        std::vector<int> indices;       ///< as given
        std::optional<PixelRect> clip;  ///< the clip in force
    };

    /// A back end with a target of size pixels (1920 x 1080 by default).
    explicit HeadlessRenderBackend(glm::ivec2 size = {1920, 1080}) : size_(size) {}

    glm::ivec2 TargetSize() const override { return size_; }
    /// Changes the pretend target size, pixels.
    void SetTargetSize(glm::ivec2 size) { size_ = size; }
    bool drawsPixels() const override { return false; }
    std::uint32_t deviceGeneration() const override { return generation_; }
    /// Pretends the device was lost: every texture handle made so far becomes invalid.
    void SimulateDeviceReset();

    /// Hands out a new handle for a texture of size pixels (the bytes are not kept).
    TextureHandle CreateTexture(glm::ivec2 size, std::span<const std::uint8_t> rgba) override;
    /// Forgets a handle.
    void DestroyTexture(TextureHandle texture) override;
    /// Size of a live texture; empty for unknown handles.
    std::optional<glm::ivec2> TextureSize(TextureHandle texture) const;
    /// Number of live textures.
    int textureCount() const { return static_cast<int>(textures_.size()); }
    /// Textures made since construction.
    int texturesCreated() const { return created_; }

    /// Drops the records and counts of the previous frame.
    void BeginFrame() override;
    /// Remembers the colour (see clearColor()).
    void Clear(glm::vec4 color) override;
    /// Remembers the clip for the records that follow.
    void SetClip(std::optional<PixelRect> clip) override;
    /// Counts the call and, while recording, keeps a copy of it.
    void DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;

    /// Keeps (true, the default) or only counts the draws.
    void SetRecording(bool recording) { recording_ = recording; }
    /// Draws of the current frame, in order (while recording).
    const std::vector<DrawRecord>& records() const { return records_; }
    /// DrawTriangles calls in the current frame.
    int drawCallCount() const { return drawCalls_; }
    /// Triangles in the current frame.
    int triangleCount() const { return triangles_; }
    /// Colour of the last Clear, empty when the frame was not cleared.
    std::optional<glm::vec4> clearColor() const { return clearColor_; }
    /// Frames begun so far.
    int frameCount() const { return frames_; }

private:
    glm::ivec2 size_;
    std::uint32_t generation_ = 0;
    TextureHandle nextHandle_ = 1;
    int created_ = 0;
    std::map<TextureHandle, glm::ivec2> textures_;
    std::optional<PixelRect> clip_;
    bool recording_ = true;
    std::vector<DrawRecord> records_;
    int drawCalls_ = 0;
    int triangles_ = 0;
    int frames_ = 0;
    std::optional<glm::vec4> clearColor_;
};

}  // namespace Tamberlo::Engine
