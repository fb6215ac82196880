/*
 * Projects world points for one camera and tests boxes against its view. The constructor reduces
 * the lens settings to halfExtent_, which ToNdc divides by to give coordinates from -1 to 1 across
 * the target. WorldToPixel and IsVisible both build on ToNdc, so they agree on what lies behind
 * the camera.
 */
#include "engine/render/RenderView.h"

#include <algorithm>
#include <cmath>

namespace Tamberlo::Engine {

RenderView::RenderView(const glm::mat4& worldToCamera, bool orthographic, float orthographicSize,
                       float fieldOfView, float aspect, glm::ivec2 targetSize)
    : worldToCamera_(worldToCamera), orthographic_(orthographic), targetSize_(targetSize) {
    // Written as a negated comparison so that NaN is caught too.
    if (!(aspect > 0.0f) || !std::isfinite(aspect))
        aspect = 1.0f;
    // For perspective this is half the visible height at depth 1: a 90 degree field of view gives
    // tan(45°) = 1.
    float halfHeight = orthographic ? orthographicSize
                                    : std::tan(glm::radians(std::clamp(fieldOfView, 0.1f, 179.0f)) * 0.5f);
    // halfExtent_ is a divisor everywhere below, so its height must not reach zero.
    if (!(std::fabs(halfHeight) > 1e-6f) || !std::isfinite(halfHeight))
        halfHeight = 1e-6f;
    halfExtent_ = glm::vec2(halfHeight * aspect, halfHeight);
}

std::optional<glm::vec2> RenderView::ToNdc(glm::vec3 world) const {
    const glm::vec3 local = glm::vec3(worldToCamera_ * glm::vec4(world, 1.0f));
    if (orthographic_)
        return glm::vec2(local) / halfExtent_;
    if (local.z < kNearPlane)
        return std::nullopt;
    return glm::vec2(local) / (halfExtent_ * local.z);
}

std::optional<glm::vec2> RenderView::WorldToPixel(glm::vec3 world) const {
    const auto ndc = ToNdc(world);
    if (!ndc)
        return std::nullopt;
    const glm::vec2 size(targetSize_);
    // The y axis flips here: on a target 600 high, ndc y = 1 gives pixel 0 and y = -1 gives 600.
    return glm::vec2((ndc->x + 1.0f) * 0.5f * size.x, (1.0f - ndc->y) * 0.5f * size.y);
}

float RenderView::PixelsPerUnit(glm::vec3 world) const {
    const float perUnit = static_cast<float>(targetSize_.y) * 0.5f / halfExtent_.y;
    if (orthographic_)
        return perUnit;
    const float depth = glm::vec3(worldToCamera_ * glm::vec4(world, 1.0f)).z;
    return depth < kNearPlane ? 0.0f : perUnit / depth;
}

bool RenderView::IsVisible(const Bounds2D& bounds, float z) const {
    glm::vec2 lo(1e30f), hi(-1e30f);
    int behind = 0;
    const glm::vec2 corners[4] = {
        bounds.min, {bounds.max.x, bounds.min.y}, bounds.max, {bounds.min.x, bounds.max.y}};
    for (const glm::vec2& c : corners) {
        const auto ndc = ToNdc(glm::vec3(c, z));
        if (!ndc) {
            ++behind;
            continue;
        }
        lo = glm::min(lo, *ndc);
        hi = glm::max(hi, *ndc);
    }
    if (behind == 4)
        return false;
    // Part of the box is behind the camera: its projection is unbounded, so keep it.
    if (behind > 0)
        return true;
    // Compares the extent of all corners, since a box larger than the view can cover it with every
    // corner outside. Touching an edge counts as visible.
    return lo.x <= 1.0f && hi.x >= -1.0f && lo.y <= 1.0f && hi.y >= -1.0f;
}

}  // namespace Tamberlo::Engine
