/*
 * Builds and draws a terrain mesh from a polyline. Rebuild() turns points into a fill polygon with
 * triangles and a strip along the profile, all in local units; Render() takes the vertices through
 * the transform and the view at each draw. The accessors and Render() first compare the inputs
 * with copies kept from the last build, so edits to the public fields take effect at the next
 * call. bounds() is const and works straight from the fields, without the mesh.
 */
#include "engine/render/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Triangulator.h"

namespace Tamberlo::Engine {
namespace {

// Beyond this the joint of two steep segments would spike far out; it is cut back to this length.
constexpr float kMiterLimit = 3.0f;

// Unit normal to the left of the direction a to b, so a profile running left to right gets one
// pointing up: (0, 0) to (2, 0) gives (0, 1). Coincident points give the same, which avoids
// dividing by zero.
glm::vec2 Normal(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    return len > 0.0f ? glm::vec2(-d.y, d.x) / len : glm::vec2(0.0f, 1.0f);
}

}  // namespace

// Colours are not compared because Render() applies them per draw. A new field that shapes the
// mesh must be compared here and copied in Rebuild().
bool TerrainRenderer::Stale() const {
    return builtPoints_ != points || builtDepth_ != bottomDepth || builtEdge_ != edgeWidth;
}

// The inputs are recorded before any early return, so a profile with too few points counts as
// built and is not retried until something changes.
void TerrainRenderer::Rebuild() {
    builtPoints_ = points;
    builtDepth_ = bottomDepth;
    builtEdge_ = edgeWidth;
    outline_.clear();
    triangles_.clear();
    strip_.clear();
    stripIndices_.clear();
    if (points.size() < 2)
        return;

    float lowest = points.front().y;
    for (const glm::vec2& p : points) lowest = std::min(lowest, p.y);
    const float bottom = lowest - std::max(bottomDepth, 0.0f);
    outline_ = points;
    outline_.push_back({points.back().x, bottom});
    outline_.push_back({points.front().x, bottom});
    if (Triangulator::IsSimple(outline_)) {
        triangles_ = Triangulator::EarClip(outline_);
    } else {
        // A profile that doubles back on itself makes no simple polygon; a column down from each
        // segment still covers the ground beneath it, which keeps the level drawable.
        if (!reportedBadOutline_) {
            Log::Warning("TerrainRenderer on '" + gameObject().name() +
                         "': the ground profile crosses itself; it is filled column by column");
            reportedBadOutline_ = true;
        }
        outline_ = points;
        // Point i has its foot at index n + i. With three points, the first column is 0, 3, 4 and
        // 0, 4, 1, and outline_ holds six vertices instead of five.
        for (const glm::vec2& p : points) outline_.push_back({p.x, bottom});
        const int n = static_cast<int>(points.size());
        for (int i = 0; i + 1 < n; ++i)
            triangles_.insert(triangles_.end(), {i, n + i, n + i + 1, i, n + i + 1, i + 1});
    }

    if (edgeWidth <= 0.0f)
        return;
    const float half = edgeWidth * 0.5f;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 offset;
        if (i == 0) {
            offset = Normal(points[0], points[1]) * half;
        } else if (i + 1 == n) {
            offset = Normal(points[n - 2], points[n - 1]) * half;
        } else {
            const glm::vec2 n0 = Normal(points[i - 1], points[i]), n1 = Normal(points[i], points[i + 1]);
            glm::vec2 miter = n0 + n1;
            const float len = glm::length(miter);
            miter = len > 1e-6f ? miter / len : n0;
            // Dividing by the cosine keeps the band's width through a bend: a 90 degree turn gives
            // about 1.41 * half. The floor of 1 / 3 stops the offset at 3 * half.
            const float cosine = std::max(glm::dot(miter, n0), 1.0f / kMiterLimit);
            offset = miter * (half / cosine);
        }
        strip_.push_back(points[i] + offset);
        strip_.push_back(points[i] - offset);
    }
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        const int a = 2 * i;
        stripIndices_.insert(stripIndices_.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

const std::vector<glm::vec2>& TerrainRenderer::fillOutline() {
    if (Stale())
        Rebuild();
    return outline_;
}

const std::vector<int>& TerrainRenderer::fillTriangles() {
    if (Stale())
        Rebuild();
    return triangles_;
}

const std::vector<glm::vec2>& TerrainRenderer::edgeStrip() {
    if (Stale())
        Rebuild();
    return strip_;
}

Bounds2D TerrainRenderer::bounds() const {
    const glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec3 origin = transform().position();
    if (points.empty())
        return Bounds2D::At(glm::vec2(origin));
    float lowest = points.front().y;
    glm::vec2 lo = points.front(), hi = points.front();
    for (const glm::vec2& p : points) {
        lowest = std::min(lowest, p.y);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // This is the longest offset Rebuild() can give a strip corner: with edgeWidth 0.3 it is 0.3 *
    // 3 * 0.5 = 0.45.
    const float pad = std::max(edgeWidth, 0.0f) * kMiterLimit * 0.5f;
    lo = glm::vec2(lo.x - pad, lowest - std::max(bottomDepth, 0.0f));
    hi += glm::vec2(pad);
    Bounds2D box = Bounds2D::At(glm::vec2(m * glm::vec4(lo, 0.0f, 1.0f)));
    for (const glm::vec2& c : {glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)})
        box.Encapsulate(glm::vec2(m * glm::vec4(c, 0.0f, 1.0f)));
    return box;
}

void TerrainRenderer::Render(RenderContext& context) {
    if (Stale())
        Rebuild();
    const glm::mat4 m = transform().localToWorldMatrix();
    const auto draw = [&](const std::vector<glm::vec2>& local, const std::vector<int>& indices,
                          glm::vec4 color) {
        // Having no triangles counts as success, so the band can still be drawn. A point the view
        // cannot project abandons the draw, and a failed fill skips the band too.
        if (indices.empty())
            return true;
        context.vertices.clear();
        for (const glm::vec2& p : local) {
            const auto pixel = context.view.WorldToPixel(glm::vec3(m * glm::vec4(p, 0.0f, 1.0f)));
            if (!pixel)
                return false;
            context.vertices.push_back({*pixel, color, {0.0f, 0.0f}});
        }
        context.backend.DrawTriangles(0, context.vertices, indices);
        return true;
    };
    if (draw(outline_, triangles_, fillColor))
        draw(strip_, stripIndices_, edgeColor);
}

}  // namespace Tamberlo::Engine
