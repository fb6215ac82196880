/*
 * Turns an image's settings into a triangle mesh in the element's own space, then moves that mesh
 * to screen pixels and submits it as one draw call. Draw clears the vertex and index buffers lent
 * by the context, fills them through PopulateMesh, transforms the vertices in place and derives
 * the texture density from the same matrix. PopulateMesh only appends, so a caller using it
 * directly decides whether to clear first.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace Tamberlo::Engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Maps p linearly within uvSpace and flips v, because positions run upwards while v runs down from
// the sprite's top. A zero extent yields 0 instead of dividing by zero. Passing the full rect for
// a partial shape crops the art rather than squeezing it.
Vertex MakeVertex(glm::vec2 p, Rect uvSpace, glm::vec4 color) {
    const float u = uvSpace.width != 0.0f ? (p.x - uvSpace.x) / uvSpace.width : 0.0f;
    const float v = uvSpace.height != 0.0f ? 1.0f - (p.y - uvSpace.y) / uvSpace.height : 0.0f;
    return {p, color, {u, v}};
}

void AddQuad(std::vector<int>& indices, int first) {
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

/// Where a ray from the rect's centre at angle (clockwise from straight up) leaves the rect.
glm::vec2 BoundaryPoint(Rect r, float angle) {
    const glm::vec2 half = r.size() * 0.5f;
    const glm::vec2 dir(std::sin(angle), std::cos(angle));
    float t = std::numeric_limits<float>::max();
    // A ray nearly parallel to a pair of sides does not limit t, so that axis is skipped. dir has
    // unit length, so at least one axis always counts. In a 200 by 100 rect at angle 0 only y
    // does: t = 50, the middle of the top edge.
    if (std::abs(dir.x) > 1e-6f)
        t = std::min(t, half.x / std::abs(dir.x));
    if (std::abs(dir.y) > 1e-6f)
        t = std::min(t, half.y / std::abs(dir.y));
    return r.center() + dir * t;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    // NaN is tested first because std::clamp would hand it back unchanged.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetSliceBorder(glm::vec4 border) {
    sliceBorder_ = glm::max(border, glm::vec4(0.0f));
}

Rect Image::drawRect() const {
    const RectTransform* rt = existingRectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect_ || !sprite_ || type_ == ImageType::Sliced)
        return r;
    const glm::vec2 art = sprite_->pixelSize();
    if (art.x <= 0.0f || art.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f)
        return r;
    // The smaller ratio makes both sides fit: 100 by 50 art in a 200 by 200 rect gets min(2, 4) =
    // 2, so 200 by 100. The pivot then shares out the 100 spare units of height, 50 below and 50
    // above at 0.5.
    const float fit = std::min(r.width / art.x, r.height / art.y);
    const glm::vec2 size = art * fit;
    const glm::vec2 pivot = rt ? rt->pivot() : glm::vec2(0.5f);
    const glm::vec2 min = r.min() + (r.size() - size) * pivot;
    return {min.x, min.y, size.x, size.y};
}

void Image::PopulateMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    const Rect r = drawRect();
    switch (type_) {
        case ImageType::Simple:
            AddSimple(r, vertices, indices);
            break;
        case ImageType::Sliced:
            AddSliced(r, vertices, indices);
            break;
        case ImageType::Filled:
            AddFilled(r, vertices, indices);
            break;
    }
}

void Image::AddSimple(Rect r, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    // Indices are offset by the vertices already in the buffer, so appending after another mesh
    // stays valid.
    const int first = static_cast<int>(vertices.size());
    const glm::vec4 c = color();
    vertices.push_back(MakeVertex({r.x, r.y + r.height}, r, c));
    vertices.push_back(MakeVertex({r.x + r.width, r.y + r.height}, r, c));
    vertices.push_back(MakeVertex({r.x + r.width, r.y}, r, c));
    vertices.push_back(MakeVertex({r.x, r.y}, r, c));
    AddQuad(indices, first);
}

void Image::AddSliced(Rect r, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    const glm::vec4 b = sliceBorder_;
    // One factor shrinks all four borders, keeping corner proportions. Left and right borders of
    // 30 in a 40-wide rect give 40 / 60, so each becomes 20 and the middle column has no width;
    // without this the columns would overlap.
    float shrink = 1.0f;
    if (b.x + b.z > r.width)
        shrink = std::min(shrink, r.width / (b.x + b.z));
    if (b.y + b.w > r.height)
        shrink = std::min(shrink, r.height / (b.y + b.w));
    shrink = std::max(shrink, 0.0f);
    const glm::vec4 e = b * shrink;
    const std::array<float, 4> xs{r.x, r.x + e.x, r.x + r.width - e.z, r.x + r.width};
    const std::array<float, 4> ys{r.y, r.y + e.y, r.y + r.height - e.w, r.y + r.height};
    // Without a usable sprite size the rect's own size, at least 1, keeps the divisions below
    // finite.
    const glm::vec2 art = sprite_ && sprite_->pixelSize().x > 0.0f && sprite_->pixelSize().y > 0.0f
                              ? sprite_->pixelSize()
                              : glm::max(r.size(), glm::vec2(1.0f));
    // These use the unshrunk border b, not e, so a shrunken corner still shows its whole piece of
    // art.
    const std::array<float, 4> us{0.0f, b.x / art.x, 1.0f - b.z / art.x, 1.0f};
    const std::array<float, 4> vs{1.0f, 1.0f - b.y / art.y, b.w / art.y, 0.0f};
    const int first = static_cast<int>(vertices.size());
    const glm::vec4 c = color();
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) vertices.push_back({{xs[col], ys[row]}, c, {us[col], vs[row]}});
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Rows go from bottom to top with four vertices each, so bl + 4 lies directly above
            // bl.
            const int bl = first + row * 4 + col;
            indices.insert(indices.end(), {bl + 4, bl + 5, bl + 1, bl + 4, bl + 1, bl});
        }
}

void Image::AddFilled(Rect r, std::vector<Vertex>& vertices, std::vector<int>& indices) const {
    if (fillAmount_ <= 0.0f)
        return;
    const glm::vec4 c = color();
    const int first = static_cast<int>(vertices.size());
    switch (fillMethod_) {
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            // Only the positions shrink; uvs are still measured against r. At 0.25 a 200-wide
            // image covers 50 units and u ends at 0.25.
            Rect part = r;
            if (fillMethod_ == FillMethod::Horizontal)
                part.width *= fillAmount_;
            else
                part.height *= fillAmount_;
            vertices.push_back(MakeVertex({part.x, part.y + part.height}, r, c));
            vertices.push_back(MakeVertex({part.x + part.width, part.y + part.height}, r, c));
            vertices.push_back(MakeVertex({part.x + part.width, part.y}, r, c));
            vertices.push_back(MakeVertex({part.x, part.y}, r, c));
            AddQuad(indices, first);
            break;
        }
        case FillMethod::Radial360: {
            // A fan from the centre along the border, clockwise from twelve o'clock; the corners
            // passed on the way become fan points so the edge stays on the rect.
            const float end = fillAmount_ * kTwoPi;
            // This is the clockwise angle from straight up to the top-right corner. A square gives
            // 45 degrees, so the corners sit at 45, 135, 225 and 315; the loop below needs them in
            // this ascending order.
            const float cornerAngle = std::atan2(r.width, r.height);
            const std::array<float, 4> corners{cornerAngle, kTwoPi * 0.5f - cornerAngle,
                                               kTwoPi * 0.5f + cornerAngle, kTwoPi - cornerAngle};
            vertices.push_back(MakeVertex(r.center(), r, c));
            vertices.push_back(MakeVertex(BoundaryPoint(r, 0.0f), r, c));
            for (float corner : corners)
                if (corner < end)
                    vertices.push_back(MakeVertex(BoundaryPoint(r, corner), r, c));
            vertices.push_back(MakeVertex(BoundaryPoint(r, end), r, c));
            const int last = static_cast<int>(vertices.size()) - 1;
            // Half of a square ends at 180 degrees and passes two corners: centre, start, two
            // corners and end make five vertices and three triangles.
            for (int i = first + 1; i < last; ++i) indices.insert(indices.end(), {first, i, i + 1});
            break;
        }
    }
}

void Image::Draw(UiDrawContext& context, float groupAlpha) {
    const RectTransform* rt = existingRectTransform();
    if (!rt || !context.vertices || !context.indices)
        return;
    // An invisible image (a faded-out panel, a hidden dim) costs neither a texture nor a draw.
    if (!(color().a * groupAlpha > 0.0f))
        return;
    std::vector<Vertex>& vertices = *context.vertices;
    std::vector<int>& indices = *context.indices;
    vertices.clear();
    indices.clear();
    PopulateMesh(vertices, indices);
    if (indices.empty())
        return;

    const glm::mat4 toPixels = context.canvasToPixels * rt->localToCanvasMatrix();
    // The buffer is rebuilt on each draw, so changing it here leaves the stored tint alone and
    // group alpha does not accumulate.
    for (Vertex& v : vertices) {
        v.position = glm::vec2(toPixels * glm::vec4(v.position, 0.0f, 1.0f));
        v.color.a *= groupAlpha;
    }

    // Stays 0 without a sprite, a texture cache or a positive density; the triangles are still
    // submitted.
    TextureHandle texture = 0;
    if (sprite_ && context.textures) {
        // The lengths of the first two columns are the screen pixels per canvas unit along each
        // local axis, which stays true when the element is rotated.
        const glm::vec2 pixelsPerUnit(glm::length(glm::vec2(toPixels[0])),
                                      glm::length(glm::vec2(toPixels[1])));
        float density = pixelsPerUnit.x;
        if (type_ != ImageType::Sliced) {
            const Rect r = drawRect();
            const glm::vec2 art = glm::max(sprite_->pixelSize(), glm::vec2(1.0f));
            // Screen pixels per sprite pixel, taking the more demanding axis: art 100 wide shown
            // over 200 units at 1.5 pixels per unit needs 3. Sliced images skip this because their
            // borders are drawn at one unit per sprite pixel.
            density = std::max(pixelsPerUnit.x * r.width / art.x, pixelsPerUnit.y * r.height / art.y);
        }
        if (density > 0.0f)
            texture = context.textures->Get(*sprite_, density).handle;
    }
    context.backend.DrawTriangles(texture, vertices, indices);
}

}  // namespace Tamberlo::Engine
