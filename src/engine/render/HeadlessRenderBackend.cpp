/*
 * Keeps account of what it is asked to draw: live texture sizes by handle, plus counts and copies
 * of the current frame's draws. BeginFrame wipes the per-frame state, so results must be read
 * before the next one; textures, handles and the generation carry over.
 */
#include "engine/render/HeadlessRenderBackend.h"

namespace Tamberlo::Engine {

void HeadlessRenderBackend::SimulateDeviceReset() {
    // The handle counter is not rewound, so a handle from before the reset cannot match a newer
    // texture.
    textures_.clear();
    ++generation_;
}

TextureHandle HeadlessRenderBackend::CreateTexture(glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    if (size.x <= 0 || size.y <= 0)
        return 0;
    // Empty pixel data is accepted; otherwise it must be exactly four bytes per pixel.
    if (!rgba.empty() &&
        rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4u)
        return 0;
    const TextureHandle handle = nextHandle_++;
    textures_[handle] = size;
    ++created_;
    return handle;
}

void HeadlessRenderBackend::DestroyTexture(TextureHandle texture) {
    textures_.erase(texture);
}

std::optional<glm::ivec2> HeadlessRenderBackend::TextureSize(TextureHandle texture) const {
    auto it = textures_.find(texture);
    if (it == textures_.end())
        return std::nullopt;
    return it->second;
}

void HeadlessRenderBackend::BeginFrame() {
    records_.clear();
    drawCalls_ = 0;
    triangles_ = 0;
    clip_.reset();
    clearColor_.reset();
    ++frames_;
}

void HeadlessRenderBackend::Clear(glm::vec4 color) {
    clearColor_ = color;
}

void HeadlessRenderBackend::SetClip(std::optional<PixelRect> clip) {
    clip_ = clip;
}

void HeadlessRenderBackend::DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                          std::span<const int> indices) {
    if (vertices.empty() || indices.size() < 3)
        return;
    ++drawCalls_;
    // Integer division ignores leftover indices: 7 indices count as 2 triangles.
    triangles_ += static_cast<int>(indices.size() / 3);
    if (!recording_)
        return;
    records_.push_back(
        {texture, {vertices.begin(), vertices.end()}, {indices.begin(), indices.end()}, clip_});
}

}  // namespace Tamberlo::Engine
