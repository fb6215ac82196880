#include "engine/render/SdlRenderBackend.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"

namespace Tamberlo::Engine {
namespace {

Uint8 ToByte(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

// Area of the part of triangle abc inside rect, pixels: the triangle clipped against each edge in
// turn (a triangle cut by four lines has at most seven corners).
double ClippedArea(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, const SDL_Rect& rect) {
    constexpr int kMaxCorners = 8;
    std::array<SDL_FPoint, kMaxCorners> polygon{a, b, c};
    std::array<SDL_FPoint, kMaxCorners> next{};
    int count = 3;
    const float bounds[4] = {static_cast<float>(rect.x), static_cast<float>(rect.y),
                             static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)};
    for (int edge = 0; edge < 4 && count > 0; ++edge) {
        const bool vertical = edge % 2 == 0;
        const bool keepAbove = edge < 2;
        const float limit = bounds[edge];
        const auto inside = [&](SDL_FPoint p) {
            const float value = vertical ? p.x : p.y;
            return keepAbove ? value >= limit : value <= limit;
        };
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const SDL_FPoint from = polygon[i];
            const SDL_FPoint to = polygon[(i + 1) % count];
            const bool fromIn = inside(from), toIn = inside(to);
            if (fromIn)
                next[kept++] = from;
            if (fromIn != toIn) {
                const float t = vertical ? (limit - from.x) / (to.x - from.x) : (limit - from.y) / (to.y - from.y);
                next[kept++] = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            }
        }
        polygon = next;
        count = kept;
    }
    double twiceArea = 0.0;
    for (int i = 0; i < count; ++i) {
        const SDL_FPoint p = polygon[i], q = polygon[(i + 1) % count];
        twiceArea += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::abs(twiceArea) * 0.5;
}

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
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

std::optional<SDL_FRect> SdlRenderBackend::AxisAlignedRect(std::span<const SDL_Vertex> vertices,
                                                           std::span<const int> indices) {
    if (vertices.size() != 4 || indices.size() != 6)
        return std::nullopt;
    float left = vertices[0].position.x, right = left, top = vertices[0].position.y, bottom = top;
    for (const SDL_Vertex& v : vertices) {
        left = std::min(left, v.position.x), right = std::max(right, v.position.x);
        top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
    }
    // An axis-aligned rectangle: each corner is a corner of the box, and the two triangles fill it.
    int corners = 0;
    for (const SDL_Vertex& v : vertices) {
        if ((v.position.x != left && v.position.x != right) || (v.position.y != top && v.position.y != bottom))
            return std::nullopt;
        corners |= 1 << ((v.position.x == right ? 1 : 0) + (v.position.y == bottom ? 2 : 0));
    }
    if (corners != 0xF)
        return std::nullopt;
    double area = 0.0;
    for (std::size_t i = 0; i < 6; i += 3) {
        const SDL_FPoint a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                         c = vertices[indices[i + 2]].position;
        area += std::abs(static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(c.x - a.x) * (b.y - a.y));
    }
    const double box = static_cast<double>(right - left) * static_cast<double>(bottom - top);
    if (!(box > 0.0) || std::abs(area * 0.5 - box) > 1e-6 * box)
        return std::nullopt;
    return SDL_FRect{left, top, right - left, bottom - top};
}

bool SdlRenderBackend::HideUnder(const SDL_FRect& cover) {
    const glm::ivec2 size = TargetSize();
    const float width = static_cast<float>(size.x), height = static_cast<float>(size.y);
    const float left = cover.x, top = cover.y, right = cover.x + cover.w, bottom = cover.y + cover.h;
    const bool fullWidth = left <= 0.0f && right >= width;
    const bool fullHeight = top <= 0.0f && bottom >= height;
    if (fullWidth && fullHeight)
        return true;
    // A band across the whole target from one of its edges leaves one rectangle visible: what was
    // drawn before is clipped to it. The kept rectangle reaches a pixel into the band, so pixels
    // the band only partly covers are still drawn underneath.
    SDL_Rect visible{0, 0, size.x, size.y};
    if (fullWidth && top <= 0.0f) {
        const int from = std::max(0, static_cast<int>(std::floor(bottom)) - 1);
        visible = {0, from, size.x, size.y - from};
    } else if (fullWidth && bottom >= height) {
        const int to = std::min(size.y, static_cast<int>(std::ceil(top)) + 1);
        visible = {0, 0, size.x, to};
    } else if (fullHeight && left <= 0.0f) {
        const int from = std::max(0, static_cast<int>(std::floor(right)) - 1);
        visible = {from, 0, size.x - from, size.y};
    } else if (fullHeight && right >= width) {
        const int to = std::min(size.x, static_cast<int>(std::ceil(left)) + 1);
        visible = {0, 0, to, size.y};
    } else {
        return false;
    }
    for (Command& command : commands_) {
        command.clip = Intersect(command.clip ? *command.clip : SDL_Rect{0, 0, size.x, size.y}, visible);
        if (command.clip->w <= 0 || command.clip->h <= 0)
            command.indexCount = 0;
    }
    return false;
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
    if (!Visible(vertices))
        return;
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
    std::optional<SDL_FRect> cover;
    if (opaque && !clip_)
        cover = AxisAlignedRect(added, indices.first(indexCount));
    if (cover && HideUnder(*cover)) {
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

bool SdlRenderBackend::Visible(std::span<const Vertex> vertices) const {
    // Blending a fully transparent colour leaves every pixel as it was.
    bool anyAlpha = false;
    glm::vec2 low = vertices.front().position, high = low;
    for (const Vertex& v : vertices) {
        anyAlpha = anyAlpha || ToByte(v.color.a) != 0;
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    if (!anyAlpha)
        return false;
    const glm::ivec2 size = TargetSize();
    const SDL_Rect area = clip_ ? Intersect(*clip_, SDL_Rect{0, 0, size.x, size.y}) : SDL_Rect{0, 0, size.x, size.y};
    return area.w > 0 && area.h > 0 && high.x > static_cast<float>(area.x) && high.y > static_cast<float>(area.y) &&
           low.x < static_cast<float>(area.x + area.w) && low.y < static_cast<float>(area.y + area.h);
}

void SdlRenderBackend::CountFill(const Command& command) {
    const glm::ivec2 size = TargetSize();
    const SDL_Rect target{0, 0, size.x, size.y};
    const SDL_Rect area = command.clip ? Intersect(*command.clip, target) : target;
    if (area.w <= 0 || area.h <= 0)
        return;
    double pixels = 0.0;
    const std::size_t end = command.firstIndex + command.indexCount;
    for (std::size_t i = command.firstIndex; i + 3 <= end; i += 3)
        pixels += ClippedArea(vertices_[indices_[i]].position, vertices_[indices_[i + 1]].position,
                              vertices_[indices_[i + 2]].position, area);
    filledPixels_ += static_cast<std::int64_t>(std::llround(pixels));
}

void SdlRenderBackend::Flush() {
    if (commands_.empty()) {
        DropPending();
        return;
    }
    for (const Command& command : commands_) {
        if (command.indexCount == 0)
            continue;
        if (countFill_)
            CountFill(command);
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
