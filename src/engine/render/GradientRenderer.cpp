/*
 * Turns local-space bands into one world box and into coloured quads. Render projects two opposite
 * corners of a band to pixels, cuts that rectangle to just past the target, and asks ColorAt for
 * the colours at the cut rows. Both bounds and Render skip a band whose top is not above its
 * bottom.
 */
#include "engine/render/GradientRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"

namespace Tamberlo::Engine {

glm::vec4 GradientRenderer::ColorAt(const Band& band, float y) {
    const float height = band.top - band.bottom;
    // The negated test also catches a NaN height; a flat band would otherwise divide by zero.
    if (!(height > 0.0f))
        return band.topColor;
    const float t = std::clamp((band.top - y) / height, 0.0f, 1.0f);
    return band.topColor + (band.bottomColor - band.topColor) * t;
}

Bounds2D GradientRenderer::bounds() const {
    const glm::mat4 m = transform().localToWorldMatrix();
    float top = 0.0f, bottom = 0.0f;
    bool any = false;
    for (const Band& band : bands) {
        if (!(band.top > band.bottom))
            continue;
        // The first usable band seeds both edges, so bands from 3 to 5 are not stretched down to
        // the initial 0.
        top = any ? std::max(top, band.top) : band.top;
        bottom = any ? std::min(bottom, band.bottom) : band.bottom;
        any = true;
    }
    if (!any)
        return Bounds2D::At(glm::vec2(transform().position()));
    Bounds2D box = Bounds2D::At(glm::vec2(m * glm::vec4(left, bottom, 0.0f, 1.0f)));
    // Under rotation any corner can be the outermost, so all four are transformed.
    for (const glm::vec2& c : {glm::vec2(right, bottom), glm::vec2(right, top), glm::vec2(left, top)})
        box.Encapsulate(glm::vec2(m * glm::vec4(c, 0.0f, 1.0f)));
    return box;
}

void GradientRenderer::Render(RenderContext& context) {
    if (!(right > left))
        return;
    const glm::mat4 m = transform().localToWorldMatrix();
    const glm::vec2 target(context.view.targetSize());
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (const Band& band : bands) {
        if (!(band.top > band.bottom))
            continue;
        const auto topLeft = context.view.WorldToPixel(glm::vec3(m * glm::vec4(left, band.top, 0.0f, 1.0f)));
        const auto bottomRight = context.view.WorldToPixel(glm::vec3(m * glm::vec4(right, band.bottom, 0.0f, 1.0f)));
        if (!topLeft || !bottomRight)
            continue;
        // Cut a pixel outside the target, so no rasteriser's rule for pixels on an edge can leave the
        // target's last row or column out.
        const float x0 = std::max(std::min(topLeft->x, bottomRight->x), -1.0f);
        const float x1 = std::min(std::max(topLeft->x, bottomRight->x), target.x + 1.0f);
        // Pixel rows grow downwards, so the top edge has the smaller y. Unlike x, the two are not
        // sorted: a band turned upside down fails the next test and is skipped.
        const float y0 = std::max(topLeft->y, -1.0f), y1 = std::min(bottomRight->y, target.y + 1.0f);
        if (!(x1 > x0 && y1 > y0) || x1 <= 0.0f || x0 >= target.x || y1 <= 0.0f || y0 >= target.y)
            continue;
        // Cut to the target, the quad's corners take the colours the band has at the rows they land
        // on, which keeps the blend of the rows in between unchanged.
        const float spanPixels = bottomRight->y - topLeft->y;
        // For a band from row -100 to 300 on a target 200 high, the cut rows -1 and 201 give t =
        // 0.2475 and 0.7525.
        const auto colorAtRow = [&](float row) {
            const float t = spanPixels > 0.0f ? (row - topLeft->y) / spanPixels : 0.0f;
            return ColorAt(band, band.top + (band.bottom - band.top) * t);
        };
        const glm::vec4 top = colorAtRow(y0), bottom = colorAtRow(y1);
        context.vertices.clear();
        context.vertices.push_back({{x0, y0}, top, {0.0f, 0.0f}});
        context.vertices.push_back({{x1, y0}, top, {0.0f, 0.0f}});
        context.vertices.push_back({{x1, y1}, bottom, {0.0f, 0.0f}});
        context.vertices.push_back({{x0, y1}, bottom, {0.0f, 0.0f}});
        context.backend.DrawTriangles(0, context.vertices, kQuad);
    }
}

}  // namespace Tamberlo::Engine
