#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"

namespace Tamberlo::Engine {

std::array<glm::vec3, 4> SpriteRenderer::WorldCorners() const {
    const glm::vec2 size = sprite ? sprite->size() : glm::vec2(0.0f);
    const glm::vec2 pivot = sprite ? sprite->pivot() : glm::vec2(0.5f);
    float left = -pivot.x * size.x, right = (1.0f - pivot.x) * size.x;
    float bottom = -pivot.y * size.y, top = (1.0f - pivot.y) * size.y;
    // Mirroring about the pivot moves each edge of the image to the other side of it.
    if (flipX)
        left = -left, right = -right;
    if (flipY)
        bottom = -bottom, top = -top;
    const glm::mat4 m = transform().localToWorldMatrix();
    const auto world = [&m](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    return {world(left, top), world(right, top), world(right, bottom), world(left, bottom)};
}

Bounds2D SpriteRenderer::bounds() const {
    const auto corners = WorldCorners();
    Bounds2D box = Bounds2D::At(glm::vec2(corners[0]));
    for (const glm::vec3& c : corners) box.Encapsulate(glm::vec2(c));
    return box;
}

void SpriteRenderer::Render(RenderContext& context) {
    if (!sprite)
        return;
    const auto corners = WorldCorners();
    std::array<glm::vec2, 4> pixels;
    for (std::size_t i = 0; i < 4; ++i) {
        const auto p = context.view.WorldToPixel(corners[i]);
        if (!p)
            return;
        pixels[i] = *p;
    }
    // Rasterise at the size the image covers on the target, so edges stay crisp at any zoom.
    const float widthPixels =
        std::max(glm::length(pixels[1] - pixels[0]), glm::length(pixels[2] - pixels[3]));
    const float heightPixels =
        std::max(glm::length(pixels[3] - pixels[0]), glm::length(pixels[2] - pixels[1]));
    const glm::vec2 svgPixels = sprite->pixelSize();
    const float density = std::max(widthPixels / svgPixels.x, heightPixels / svgPixels.y);
    const TextureInfo texture = context.textures.Get(*sprite, density);
    if (texture.handle == 0)
        return;

    // The corners already carry the flips, so the texture is always laid on upright.
    static constexpr glm::vec2 kUv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    context.vertices.clear();
    for (std::size_t i = 0; i < 4; ++i) context.vertices.push_back({pixels[i], color, kUv[i]});
    context.indices.assign({0, 1, 2, 0, 2, 3});
    context.backend.DrawTriangles(texture.handle, context.vertices, context.indices);
}

}  // namespace Tamberlo::Engine
