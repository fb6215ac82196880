#include "engine/render/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Tamberlo::Engine {
namespace {

Uint8 ToByte(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture);
}

glm::ivec2 SdlRenderBackend::TargetSize() const {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return {w, h};
}

void SdlRenderBackend::OnDeviceReset() {
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture);
    textures_.clear();
    ++generation_;
}

TextureHandle SdlRenderBackend::CreateTexture(glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    if (size.x <= 0 || size.y <= 0 ||
        rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4u) {
        Log::Error("Texture of " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                   " pixels was given " + std::to_string(rgba.size()) + " bytes");
        return 0;
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size.x, size.y);
    if (!texture) {
        Log::Error("Could not create a " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                   " texture: " + SDL_GetError());
        return 0;
    }
    if (SDL_UpdateTexture(texture, nullptr, rgba.data(), size.x * 4) != 0) {
        Log::Error(std::string("Could not fill a texture: ") + SDL_GetError());
        SDL_DestroyTexture(texture);
        return 0;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const TextureHandle handle = nextHandle_++;
    textures_[handle] = texture;
    return handle;
}

void SdlRenderBackend::DestroyTexture(TextureHandle texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end())
        return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

void SdlRenderBackend::BeginFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::Clear(glm::vec4 color) {
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::SetClip(std::optional<PixelRect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect rect{clip->x, clip->y, std::max(clip->width, 0), std::max(clip->height, 0)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderBackend::DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices) {
    if (vertices.empty() || indices.size() < 3)
        return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture != 0) {
        auto it = textures_.find(texture);
        if (it == textures_.end())
            return;
        sdlTexture = it->second;
    }
    scratch_.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        scratch_[i].position = {v.position.x, v.position.y};
        scratch_[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        scratch_[i].tex_coord = {v.uv.x, v.uv.y};
    }
    const int indexCount = static_cast<int>(indices.size() - indices.size() % 3);
    if (SDL_RenderGeometry(renderer_, sdlTexture, scratch_.data(), static_cast<int>(scratch_.size()),
                           indices.data(), indexCount) != 0) {
        ReportOnce(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    }
}

void SdlRenderBackend::ReportOnce(const std::string& what) {
    if (reportedDrawError_)
        return;
    reportedDrawError_ = true;
    Log::Error(what);
}

}  // namespace Tamberlo::Engine
