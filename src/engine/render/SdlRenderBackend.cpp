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
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture.texture);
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
    DropPending();
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture.texture);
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
    bool opaque = true;
    for (std::size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
    const TextureHandle handle = nextHandle_++;
    textures_[handle] = {texture, opaque};
    return handle;
}

void SdlRenderBackend::DestroyTexture(TextureHandle texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end())
        return;
    // Held draws may still use it.
    Flush();
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
}

void SdlRenderBackend::BeginFrame() {
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderBackend::Clear(glm::vec4 color) {
    DropPending();
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::SetClip(std::optional<PixelRect> clip) {
    if (!clip) {
        clip_.reset();
        return;
    }
    clip_ = SDL_Rect{clip->x, clip->y, std::max(clip->width, 0), std::max(clip->height, 0)};
}

bool SdlRenderBackend::CoversTarget(std::span<const SDL_Vertex> vertices, std::span<const int> indices) const {
    if (clip_ || vertices.size() != 4 || indices.size() != 6)
        return false;
    float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
    for (const SDL_Vertex& v : vertices) {
        left = std::min(left, v.position.x), right = std::max(right, v.position.x);
        top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
    }
    const glm::ivec2 size = TargetSize();
    if (left > 0.0f || top > 0.0f || right < static_cast<float>(size.x) || bottom < static_cast<float>(size.y))
        return false;
    // An axis-aligned rectangle: each corner is a corner of the box, and the two triangles fill it.
    int corners = 0;
    for (const SDL_Vertex& v : vertices) {
        if ((v.position.x != left && v.position.x != right) || (v.position.y != top && v.position.y != bottom))
            return false;
        corners |= 1 << ((v.position.x == right ? 1 : 0) + (v.position.y == bottom ? 2 : 0));
    }
    if (corners != 0xF)
        return false;
    double area = 0.0;
    for (std::size_t i = 0; i < 6; i += 3) {
        const SDL_FPoint a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                         c = vertices[indices[i + 2]].position;
        area += std::abs(static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(c.x - a.x) * (b.y - a.y));
    }
    const double box = static_cast<double>(right - left) * static_cast<double>(bottom - top);
    return std::abs(area * 0.5 - box) <= 1e-6 * box;
}

void SdlRenderBackend::DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices) {
    if (vertices.empty() || indices.size() < 3)
        return;
    SDL_Texture* sdlTexture = nullptr;
    bool opaque = true;
    if (texture != 0) {
        auto it = textures_.find(texture);
        if (it == textures_.end())
            return;
        sdlTexture = it->second.texture;
        opaque = it->second.opaque;
    }
    const std::size_t indexCount = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            ReportOnce("SDL_RenderGeometry failed: a triangle index is out of range");
            return;
        }
    const std::size_t base = vertices_.size();
    for (const Vertex& v : vertices) {
        SDL_Vertex out;
        out.position = {v.position.x, v.position.y};
        out.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        out.tex_coord = {v.uv.x, v.uv.y};
        opaque = opaque && out.color.a == 255;
        vertices_.push_back(out);
    }
    const std::span<const SDL_Vertex> added(vertices_.data() + base, vertices.size());
    if (opaque && CoversTarget(added, indices.first(indexCount))) {
        // Everything held so far is painted over; only this quad needs drawing. The vertices move
        // to the front in place, so the buffers keep their capacity from frame to frame.
        std::copy(vertices_.begin() + static_cast<std::ptrdiff_t>(base), vertices_.end(), vertices_.begin());
        vertices_.resize(vertices.size());
        commands_.clear();
        indices_.clear();
    }
    const std::size_t shift = vertices_.size() - vertices.size();
    const std::size_t firstIndex = indices_.size();
    for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(indices[i] + static_cast<int>(shift));
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const auto sameClip = [this](const std::optional<SDL_Rect>& clip) {
        if (clip.has_value() != clip_.has_value())
            return false;
        return !clip || (clip->x == clip_->x && clip->y == clip_->y && clip->w == clip_->w && clip->h == clip_->h);
    };
    if (!commands_.empty() && commands_.back().texture == sdlTexture && commands_.back().blend == blend &&
        sameClip(commands_.back().clip)) {
        commands_.back().indexCount += indexCount;
        return;
    }
    commands_.push_back({sdlTexture, blend, clip_, firstIndex, indexCount});
}

void SdlRenderBackend::Flush() {
    if (commands_.empty()) {
        DropPending();
        return;
    }
    for (const Command& command : commands_) {
        SDL_RenderSetClipRect(renderer_, command.clip ? &*command.clip : nullptr);
        if (command.texture)
            SDL_SetTextureBlendMode(command.texture, command.blend);
        else
            SDL_SetRenderDrawBlendMode(renderer_, command.blend);
        ++submitted_;
        if (SDL_RenderGeometry(renderer_, command.texture, vertices_.data(), static_cast<int>(vertices_.size()),
                               indices_.data() + command.firstIndex, static_cast<int>(command.indexCount)) != 0)
            ReportOnce(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    }
    // Textures keep blending as their default; the clip stays as the draws after this expect it.
    for (const Command& command : commands_)
        if (command.texture && command.blend != SDL_BLENDMODE_BLEND)
            SDL_SetTextureBlendMode(command.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
    DropPending();
}

void SdlRenderBackend::DropPending() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void SdlRenderBackend::ReportOnce(const std::string& what) {
    if (reportedDrawError_)
        return;
    reportedDrawError_ = true;
    Log::Error(what);
}

}  // namespace Tamberlo::Engine
