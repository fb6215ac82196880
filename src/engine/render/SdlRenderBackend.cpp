/*
 * Queues 2D triangle draws and sends them to SDL in as few and as small pieces as it can.
 * DrawTriangles rejects what would change nothing, then passes a draw on to Hold, either whole or
 * split up by DrawPieces. Hold appends it to shared vertex, index and command lists, after
 * HideUnder has trimmed earlier commands that an opaque quad covers. Flush plays the commands in
 * order and empties the lists. Held draws go to whichever render target is current at the flush,
 * and were culled against the one current when they were held, so flush before switching targets.
 */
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
    // One slot more than the seven corners a clipped triangle can have, so next never overflows.
    constexpr int kMaxCorners = 8;
    std::array<SDL_FPoint, kMaxCorners> polygon{a, b, c};
    std::array<SDL_FPoint, kMaxCorners> next{};
    int count = 3;
    // Ordered left, top, right, bottom. The loop relies on this: even entries are x limits, and
    // the first two keep what lies at or above the limit, the last two what lies at or below it.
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
            // The edge crosses the limit, so its crossing point becomes a corner. One end is
            // inside and the other is not, so their coordinates differ and the division is never
            // by zero.
            if (fromIn != toIn) {
                const float t = vertical ? (limit - from.x) / (to.x - from.x) : (limit - from.y) / (to.y - from.y);
                next[kept++] = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
            }
        }
        polygon = next;
        count = kept;
    }
    // Shoelace formula, with the sign dropped at the end so that either winding works. Triangle
    // (0,0), (10,0), (0,10) in a 5x5 rect at the origin is cut to the square (0,0), (5,0), (5,5),
    // (0,5): the sum is 50, the area 25. A corner repeated by the clipping adds nothing.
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

// Held draws are discarded unsent. The renderer must still exist here, since destroying an SDL
// renderer frees its textures too.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture.texture);
}

// Asked of SDL on each call rather than cached, so it follows a change of render target or window
// size.
glm::ivec2 SdlRenderBackend::TargetSize() const {
    int w = 0, h = 0;
    if (SDL_Texture* target = SDL_GetRenderTarget(renderer_)) {
        SDL_QueryTexture(target, nullptr, nullptr, &w, &h);
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    return {w, h};
}

// The held commands point at the SDL textures, so they are dropped before those are freed.
// nextHandle_ is not reset: a handle from before the reset is then simply not found, instead of
// naming some newer texture. The raised generation tells callers that their handles are stale.
void SdlRenderBackend::OnDeviceReset() {
    DropPending();
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture.texture);
    textures_.clear();
    ++generation_;
}

// The byte count must match exactly, four bytes a texel, so 2x2 needs 16. The sides are widened
// before multiplying, so the product is not computed in int. Handles start at 1, which leaves 0
// free to mean failure here and plain colour in DrawTriangles.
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
    // The coverage is worked out once from the bytes given here, and DrawTriangles later uses it
    // to leave out or split draws. Any new way to change a texture's texels would have to renew it
    // as well.
    textures_[handle] = {texture, size, TextureCoverage::Of(size, rgba)};
    return handle;
}

// An unknown handle is ignored. Flush does not touch textures_, so the iterator found before it is
// still valid afterwards.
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

// SDL_RenderClear ignores the clip rectangle and fills the whole target, so dropping the held
// draws is right even while a clip is set. The clip itself stays in force for later draws.
void SdlRenderBackend::Clear(glm::vec4 color) {
    DropPending();
    SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(renderer_);
}

// Only recorded here: Hold copies it into each command and Flush hands it to SDL, so draws already
// held keep their own clip. A negative size becomes 0, which makes Visible reject the draws that
// follow.
void SdlRenderBackend::SetClip(std::optional<PixelRect> clip) {
    if (!clip) {
        clip_.reset();
        return;
    }
    clip_ = SDL_Rect{clip->x, clip->y, std::max(clip->width, 0), std::max(clip->height, 0)};
}

// Finds the rectangle that Hold may treat as a cover. Corners are compared exactly, so a quad that
// is even slightly rotated gives nothing and is simply drawn without hiding anything.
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
        // One bit per corner of the box: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
        // All four must turn up, so two vertices on the same corner leave a gap in 0xF and the
        // quad is refused.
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

// Returns true when the cover spans the whole target, and leaves it to Hold to discard the lists.
// Otherwise it returns false, but may already have emptied or narrowed held commands. It must run
// before the covering quad gets its own command, or that quad would be hidden by itself.
bool SdlRenderBackend::HideUnder(const SDL_FRect& cover) {
    const glm::ivec2 size = TargetSize();
    const float width = static_cast<float>(size.x), height = static_cast<float>(size.y);
    const float left = cover.x, top = cover.y, right = cover.x + cover.w, bottom = cover.y + cover.h;
    const bool fullWidth = left <= 0.0f && right >= width;
    const bool fullHeight = top <= 0.0f && bottom >= height;
    if (fullWidth && fullHeight)
        return true;
    if (!fullWidth && !fullHeight)
        return false;
    // A band across the whole target hides what lies wholly under it and cuts off the part of a
    // draw it covers from one side. The hidden rows (or columns) stop a pixel short of each edge of
    // the band inside the target, so pixels the band only partly covers are still drawn underneath.
    constexpr int kBeyond = 1 << 30;
    // Turns a band edge into the first or last hidden pixel line. A band from y 10.5 to 50 on a
    // taller target hides rows 12 up to, not including, 49: ceil gives 11, plus 1, and floor gives
    // 50, minus 1.
    const auto inner = [](float edge, float limit, bool low) {
        if (low)
            return edge <= 0.0f ? -kBeyond : static_cast<int>(std::ceil(edge)) + 1;
        return edge >= limit ? kBeyond : static_cast<int>(std::floor(edge)) - 1;
    };
    const int hideLeft = inner(left, width, true), hideRight = inner(right, width, false);
    const int hideTop = inner(top, height, true), hideBottom = inner(bottom, height, false);
    // Too thin to hide a full row or column: a band from 10 to 12 gives 11 and 11.
    if (hideLeft >= hideRight || hideTop >= hideBottom)
        return false;
    const SDL_Rect target{0, 0, size.x, size.y};
    for (Command& command : commands_) {
        if (command.indexCount == 0)
            continue;
        const int boundsLeft = static_cast<int>(std::floor(command.bounds.x));
        const int boundsTop = static_cast<int>(std::floor(command.bounds.y));
        const SDL_Rect touched{boundsLeft, boundsTop,
                               static_cast<int>(std::ceil(command.bounds.x + command.bounds.w)) - boundsLeft,
                               static_cast<int>(std::ceil(command.bounds.y + command.bounds.h)) - boundsTop};
        // The pixels this command can still touch. Its clip may already have been narrowed by an
        // earlier band, so several bands add up.
        SDL_Rect area = Intersect(Intersect(command.clip ? *command.clip : target, target), touched);
        const int areaRight = area.x + area.w, areaBottom = area.y + area.h;
        const bool acrossX = hideLeft <= area.x && hideRight >= areaRight;
        const bool acrossY = hideTop <= area.y && hideBottom >= areaBottom;
        if (area.w <= 0 || area.h <= 0 || (acrossX && acrossY)) {
            // Emptied rather than erased, because runs_ refers to commands by their position in
            // commands_.
            command.indexCount = 0;
            continue;
        }
        // A clip is a single rectangle, so only a band reaching one end of the area can be cut
        // away. For an area of rows 0..100 and a band hiding everything above row 39, the clip
        // becomes row 39 with height 61. A band through the middle would leave two parts, so the
        // command stays as it is.
        if (acrossX && hideTop <= area.y && hideBottom > area.y)
            area = {area.x, hideBottom, area.w, areaBottom - hideBottom};
        else if (acrossX && hideBottom >= areaBottom && hideTop < areaBottom)
            area.h = hideTop - area.y;
        else if (acrossY && hideLeft <= area.x && hideRight > area.x)
            area = {hideRight, area.y, areaRight - hideRight, area.h};
        else if (acrossY && hideRight >= areaRight && hideLeft < areaRight)
            area.w = hideLeft - area.x;
        else
            continue;
        // With its own clip the command no longer matches an unclipped draw, so sameClip in Hold
        // makes later unclipped draws start a new command instead of being cut as well.
        command.clip = area;
    }
    return false;
}

// The checks go from cheap to costly, and each later step relies on the earlier ones: Visible and
// Hold need at least one vertex, and DrawPieces and AxisAlignedRect look up vertices by index
// without checking.
void SdlRenderBackend::DrawTriangles(TextureHandle texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices) {
    if (vertices.empty() || indices.size() < 3)
        return;
    const Texture* drawn = nullptr;
    if (texture != 0) {
        auto it = textures_.find(texture);
        if (it == textures_.end())
            return;
        drawn = &it->second;
    }
    // Indices left over after the last full triangle are ignored: 8 indices draw as 6.
    const std::size_t indexCount = indices.size() - indices.size() % 3;
    for (std::size_t i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertices.size()) {
            ReportOnce("SDL_RenderGeometry failed: a triangle index is out of range");
            return;
        }
    if (!Visible(vertices))
        return;
    if (drawn && drawn->coverage.pieces().empty())
        return;  // every texel is transparent: nothing under it changes
    if (drawn && !drawn->coverage.whole() && DrawPieces(*drawn, vertices, indices.first(indexCount)))
        return;
    // Opaque only if the texture is and each vertex alpha rounds to 255. One translucent vertex
    // makes the whole draw blend, since colours are interpolated between vertices.
    bool opaque = !drawn || drawn->coverage.opaque();
    converted_.clear();
    for (const Vertex& v : vertices) {
        SDL_Vertex out;
        out.position = {v.position.x, v.position.y};
        out.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        out.tex_coord = {v.uv.x, v.uv.y};
        opaque = opaque && out.color.a == 255;
        converted_.push_back(out);
    }
    Hold(drawn ? drawn->texture : nullptr, converted_, indices.first(indexCount), opaque);
}

// True means the draw is dealt with, even if each piece fell outside the clip. Every false comes
// before the first Hold, so DrawTriangles can then draw the quad whole without drawing anything
// twice.
bool SdlRenderBackend::DrawPieces(const Texture& texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
    // Only a whole upright quad showing a rectangle of the texture: its pieces are then upright
    // rectangles too, laid on exactly where the whole quad would put those texels, and the pieces
    // share the corners of their common edges bit for bit, so no pixel is missed or drawn twice.
    if (vertices.size() != 4 || indices.size() != 6)
        return false;
    const glm::vec4 color = vertices[0].color;
    glm::vec2 uvLow = vertices[0].uv, uvHigh = uvLow;
    for (const Vertex& v : vertices) {
        if (v.color != color)
            return false;
        uvLow = glm::min(uvLow, v.uv);
        uvHigh = glm::max(uvHigh, v.uv);
    }
    // Outside 0..1 the edge texels are stretched, which no piece holds.
    if (!(uvHigh.x > uvLow.x && uvHigh.y > uvLow.y) || uvLow.x < 0.0f || uvLow.y < 0.0f || uvHigh.x > 1.0f ||
        uvHigh.y > 1.0f)
        return false;
    // The target x of the quad's left and right texture edges, and y of its top and bottom ones.
    std::array<std::optional<float>, 4> edges;
    std::array<int, 4> cornerOf{};
    int corners = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vertex& v = vertices[i];
        const bool high[2] = {v.uv.x == uvHigh.x, v.uv.y == uvHigh.y};
        if ((!high[0] && v.uv.x != uvLow.x) || (!high[1] && v.uv.y != uvLow.y))
            return false;
        for (int axis = 0; axis < 2; ++axis) {
            // Slots 0 and 1 hold x at the low and high u, slots 2 and 3 hold y at the low and high
            // v. Vertices sharing a texture edge must agree on its position, which rules out
            // rotated and skewed quads. Mirrored ones pass: u 0 at x 100 and u 1 at x 20 give
            // slots 100 and 20.
            std::optional<float>& edge = edges[static_cast<std::size_t>(axis * 2 + (high[axis] ? 1 : 0))];
            if (edge && *edge != v.position[axis])
                return false;
            edge = v.position[axis];
        }
        cornerOf[i] = (high[0] ? 1 : 0) | (high[1] ? 2 : 0);
        corners |= 1 << cornerOf[i];
    }
    if (corners != 0xF || *edges[0] == *edges[1] || *edges[2] == *edges[3])
        return false;
    // The absolute value is for mirrored quads, whose sides come out negative. A 64x64 quad is
    // split, a 64x63 one is not.
    if (std::abs((*edges[1] - *edges[0]) * (*edges[3] - *edges[2])) < kPieceDrawArea)
        return false;
    // The two triangles must meet along a diagonal, or the whole quad is not what they draw.
    int shared = 0, sharedCorners = 0;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 3; j < 6; ++j)
            if (indices[i] == indices[j]) {
                ++shared;
                // Corners are numbered 0 to 3 by their high-u and high-v bits, so opposite corners
                // differ in both bits and XOR to 3 (0 with 3, 1 with 2), while neighbours give 1
                // or 2.
                sharedCorners ^= cornerOf[static_cast<std::size_t>(indices[i])];
            }
    for (std::size_t t = 0; t < 6; t += 3)
        if (indices[t] == indices[t + 1] || indices[t] == indices[t + 2] || indices[t + 1] == indices[t + 2])
            return false;
    if (shared != 2 || sharedCorners != 3)
        return false;

    // Returns the end values themselves at or beyond the ends, so that rounding cannot move a
    // piece off the quad's outer edge.
    const auto at = [](float from, float to, float t) {
        if (t <= 0.0f)
            return from;
        if (t >= 1.0f)
            return to;
        return from + (to - from) * t;
    };
    const glm::ivec2 size = TargetSize();
    const SDL_Rect area = clip_ ? Intersect(*clip_, SDL_Rect{0, 0, size.x, size.y}) : SDL_Rect{0, 0, size.x, size.y};
    const SDL_Color tint{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    // With a translucent tint no piece is opaque, so the first pass skips them all and the second
    // draws them blended.
    const bool opaqueTint = tint.a == 255;
    const float texWidth = static_cast<float>(texture.size.x), texHeight = static_cast<float>(texture.size.y);
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    // Opaque pieces first: pieces do not overlap, so their order is free, and this way each kind
    // goes to SDL as one run.
    for (const bool opaquePass : {true, false})
        for (const TextureCoverage::Piece& piece : texture.coverage.pieces()) {
            const bool opaque = piece.opaque && opaqueTint;
            if (opaque != opaquePass)
                continue;
            // Cuts the piece to the part of the texture shown. In a 64 texel wide texture a piece
            // from 16 to 48 spans u 0.25 to 0.75; if the quad shows u 0 to 0.5 over x 0 to 200, it
            // keeps 0.25 to 0.5 and lands on x 100 to 200.
            const float u0 = std::max(static_cast<float>(piece.left) / texWidth, uvLow.x);
            const float u1 = std::min(static_cast<float>(piece.right) / texWidth, uvHigh.x);
            const float v0 = std::max(static_cast<float>(piece.top) / texHeight, uvLow.y);
            const float v1 = std::min(static_cast<float>(piece.bottom) / texHeight, uvHigh.y);
            if (!(u1 > u0 && v1 > v0))
                continue;
            const float spanU = uvHigh.x - uvLow.x, spanV = uvHigh.y - uvLow.y;
            const float x0 = at(*edges[0], *edges[1], (u0 - uvLow.x) / spanU);
            const float x1 = at(*edges[0], *edges[1], (u1 - uvLow.x) / spanU);
            const float y0 = at(*edges[2], *edges[3], (v0 - uvLow.y) / spanV);
            const float y1 = at(*edges[2], *edges[3], (v1 - uvLow.y) / spanV);
            // Visible only tested the quad as a whole, so single pieces may still lie outside. The
            // min and max are needed because x0 exceeds x1 in a mirrored quad.
            if (std::max(x0, x1) <= static_cast<float>(area.x) || std::min(x0, x1) >= static_cast<float>(area.x + area.w) ||
                std::max(y0, y1) <= static_cast<float>(area.y) || std::min(y0, y1) >= static_cast<float>(area.y + area.h))
                continue;
            const SDL_Vertex quad[4] = {{{x0, y0}, tint, {u0, v0}},
                                        {{x1, y0}, tint, {u1, v0}},
                                        {{x1, y1}, tint, {u1, v1}},
                                        {{x0, y1}, tint, {u0, v1}}};
            Hold(texture.texture, quad, kQuad, opaque);
        }
    return true;
}

// Needs at least one vertex, and the vertices must not lie in vertices_ itself, whose storage the
// insert may move. That is why callers pass converted_ or a local quad.
void SdlRenderBackend::Hold(SDL_Texture* texture, std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                            bool opaque) {
    const std::size_t base = vertices_.size();
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    float left = vertices.front().position.x, right = left, top = vertices.front().position.y, bottom = top;
    for (const SDL_Vertex& v : vertices) {
        left = std::min(left, v.position.x), right = std::max(right, v.position.x);
        top = std::min(top, v.position.y), bottom = std::max(bottom, v.position.y);
    }
    std::optional<SDL_FRect> cover;
    // A clipped quad paints only its clip, not its full rectangle, so it is never used as a cover.
    if (opaque && !clip_)
        cover = AxisAlignedRect(vertices, indices);
    if (cover && HideUnder(*cover)) {
        // Everything held so far is painted over; only this quad needs drawing. The vertices move
        // to the front in place, so the buffers keep their capacity from frame to frame.
        std::copy(vertices_.begin() + static_cast<std::ptrdiff_t>(base), vertices_.end(), vertices_.begin());
        vertices_.resize(vertices.size());
        commands_.clear();
        indices_.clear();
        runs_.clear();
    }
    // Where this draw's vertices now start: after the earlier ones, or 0 if those were just
    // discarded. With 8 vertices before it, index 2 becomes 10.
    const std::size_t shift = vertices_.size() - vertices.size();
    const std::size_t firstIndex = indices_.size();
    for (const int index : indices) indices_.push_back(index + static_cast<int>(shift));
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const auto sameClip = [this](const std::optional<SDL_Rect>& clip) {
        if (clip.has_value() != clip_.has_value())
            return false;
        return !clip || (clip->x == clip_->x && clip->y == clip_->y && clip->w == clip_->w && clip->h == clip_->h);
    };
    // Only the last command may grow: its indices end where the new ones begin, and joining an
    // older one would change the drawing order. An emptied command must not grow either, as its
    // count would start again at firstIndex and bring back the hidden triangles.
    if (!commands_.empty() && commands_.back().texture == texture && commands_.back().blend == blend &&
        sameClip(commands_.back().clip) && commands_.back().indexCount > 0) {
        Command& last = commands_.back();
        // The far edges are taken before x and y move, because w and h count from the old origin.
        // Bounds of x 10, w 20 joined with a draw from 0 to 15 must end at 30, not at 20.
        const float lastRight = std::max(last.bounds.x + last.bounds.w, right);
        const float lastBottom = std::max(last.bounds.y + last.bounds.h, bottom);
        last.bounds.x = std::min(last.bounds.x, left);
        last.bounds.y = std::min(last.bounds.y, top);
        last.bounds.w = lastRight - last.bounds.x;
        last.bounds.h = lastBottom - last.bounds.y;
        last.indexCount += indices.size();
    } else {
        commands_.push_back(
            {texture, blend, clip_, firstIndex, indices.size(), SDL_FRect{left, top, right - left, bottom - top}});
    }
    // Must follow the merge or push above, as NoteRun takes the last command to be the one this
    // draw went to.
    if (breakdown_)
        NoteRun(texture, blend == SDL_BLENDMODE_BLEND, firstIndex, indices.size());
}

// Switching either way discards the entries, the label and the runs. The runs have to go with the
// entries, since they index into them; draws held before the switch are then left out of the
// breakdown.
void SdlRenderBackend::SetFillBreakdown(bool on) {
    breakdown_ = on;
    breakdownEntries_.clear();
    runs_.clear();
    drawLabel_.clear();
}

void SdlRenderBackend::SetDrawLabel(std::string_view label) {
    if (breakdown_)
        drawLabel_.assign(label);
}

// Only notes the draw under its entry; Flush adds the pixels, because a later cover may still hide
// or cut the command. The entry is kept as an index since breakdownEntries_ may move its elements
// as it grows.
void SdlRenderBackend::NoteRun(SDL_Texture* texture, bool blended, std::size_t firstIndex, std::size_t indexCount) {
    glm::ivec2 size{0};
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
    auto entry = std::find_if(breakdownEntries_.begin(), breakdownEntries_.end(), [&](const DrawFill& fill) {
        return fill.blended == blended && fill.textureSize == size && fill.label == drawLabel_;
    });
    if (entry == breakdownEntries_.end()) {
        breakdownEntries_.push_back({drawLabel_, size, blended, 0, 0.0});
        entry = breakdownEntries_.end() - 1;
    }
    runs_.push_back({static_cast<std::size_t>(entry - breakdownEntries_.begin()), commands_.size() - 1, firstIndex,
                     indexCount});
}

// Sorts a copy, as runs_ refers to entries by position. Entries with equal pixels stay in the
// order they first appeared, and draws still held are not counted until the next Flush.
std::vector<SdlRenderBackend::DrawFill> SdlRenderBackend::fillBreakdown() const {
    std::vector<DrawFill> sorted = breakdownEntries_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DrawFill& a, const DrawFill& b) { return a.pixels > b.pixels; });
    return sorted;
}

// Compares the bounding box, so a slanted triangle may pass without touching the area, which costs
// only a needless draw. Touching the border from outside does not count as visible.
bool SdlRenderBackend::Visible(std::span<const Vertex> vertices) const {
    // Blending a fully transparent colour leaves every pixel as it was.
    bool anyAlpha = false;
    glm::vec2 low = vertices.front().position, high = low;
    for (const Vertex& v : vertices) {
        // Tested after rounding to a byte, the value SDL will get: an alpha of 0.001 gives 0 and
        // counts as transparent.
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

// Takes an index range so that it serves both a whole command and a single run merged into it. The
// command's clip is the narrowed one, so pixels cut away by HideUnder are not counted.
double SdlRenderBackend::CoveredPixels(const Command& command, std::size_t firstIndex, std::size_t indexCount) const {
    const glm::ivec2 size = TargetSize();
    const SDL_Rect target{0, 0, size.x, size.y};
    const SDL_Rect area = command.clip ? Intersect(*command.clip, target) : target;
    if (area.w <= 0 || area.h <= 0)
        return 0.0;
    double pixels = 0.0;
    const std::size_t end = firstIndex + indexCount;
    for (std::size_t i = firstIndex; i + 3 <= end; i += 3)
        pixels += ClippedArea(vertices_[indices_[i]].position, vertices_[indices_[i + 1]].position,
                              vertices_[indices_[i + 2]].position, area);
    return pixels;
}

void SdlRenderBackend::CountFill(const Command& command) {
    // Rounded once per command rather than per triangle, so the fractions of small triangles are
    // not lost one by one.
    filledPixels_ += static_cast<std::int64_t>(std::llround(CoveredPixels(command, command.firstIndex, command.indexCount)));
}

void SdlRenderBackend::Flush() {
    if (commands_.empty()) {
        DropPending();
        return;
    }
    // Counted before anything is cleared, as the runs refer to commands, indices and vertices by
    // position. Runs of a hidden command add nothing.
    for (const LabelledRun& run : runs_) {
        const Command& command = commands_[run.command];
        if (command.indexCount == 0)
            continue;
        DrawFill& entry = breakdownEntries_[run.entry];
        ++entry.runs;
        entry.pixels += CoveredPixels(command, run.firstIndex, run.indexCount);
    }
    for (const Command& command : commands_) {
        if (command.indexCount == 0)
            continue;
        if (countFill_)
            CountFill(command);
        // Clip and blending are SDL state, not arguments of the draw, so they are set before each
        // call. SDL_RenderGeometry takes the blending from the texture if there is one and from
        // the renderer if not.
        SDL_RenderSetClipRect(renderer_, command.clip ? &*command.clip : nullptr);
        if (command.texture)
            SDL_SetTextureBlendMode(command.texture, command.blend);
        else
            SDL_SetRenderDrawBlendMode(renderer_, command.blend);
        // Counts calls made, including those that fail. After a failure the remaining commands are
        // still sent.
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

// The lists refer to each other by position and so are emptied together. Clearing a vector keeps
// its capacity, which the next frame reuses.
void SdlRenderBackend::DropPending() {
    runs_.clear();
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

// One flag serves both kinds of draw failure, a bad index and an SDL error, so the first one
// logged silences the other too. This keeps a fault that recurs each frame from flooding the log.
void SdlRenderBackend::ReportOnce(const std::string& what) {
    if (reportedDrawError_)
        return;
    reportedDrawError_ = true;
    Log::Error(what);
}

}  // namespace Tamberlo::Engine
