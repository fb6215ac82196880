/*
 * Draws a label as a single textured quad. Draw finds the screen scale from the combined matrix,
 * has the text rasterised at that pixel size, converts the texture's size back to canvas units,
 * places it with AlignBlock and maps the corners to pixels.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace Tamberlo::Engine {

void Label::SetFontSize(float size) {
    fontSize_ = size > 0.0f ? size : 1.0f;
}

Rect Label::AlignBlock(Rect rect, glm::vec2 blockSize, TextAnchor alignment) {
    const int index = static_cast<int>(alignment);
    const int column = index % 3;  // left, centre, right
    const int row = index / 3;     // upper, middle, lower
    const float x = rect.x + (rect.width - blockSize.x) * 0.5f * static_cast<float>(column);
    // Row 0 is the upper one but y grows upwards, hence 2 - row: an upper anchor gets the full
    // spare height and touches the rect's top. A block taller than the rect then overhangs at the
    // bottom.
    const float y = rect.y + (rect.height - blockSize.y) * 0.5f * static_cast<float>(2 - row);
    return {x, y, blockSize.x, blockSize.y};
}

void Label::Draw(UiDrawContext& context, float groupAlpha) {
    const RectTransform* rt = existingRectTransform();
    if (!rt || !context.text || text_.empty() || !(color().a * groupAlpha > 0.0f))
        return;
    const glm::mat4 toPixels = context.canvasToPixels * rt->localToCanvasMatrix();
    const float pixelsPerUnitX = glm::length(glm::vec2(toPixels[0]));
    const float pixelsPerUnitY = glm::length(glm::vec2(toPixels[1]));
    // A collapsed axis would lead to a division by zero when the block is measured below.
    if (pixelsPerUnitX <= 0.0f || pixelsPerUnitY <= 0.0f)
        return;

    const Rect r = rt->rect();
    // A 36-unit font at 1.5 pixels per unit is rasterised at 54.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * pixelsPerUnitY)));
    const int maxWidth = wrap_ ? std::max(1, static_cast<int>(std::floor(r.width * pixelsPerUnitX))) : 0;
    const glm::vec4 c = color();
    const TextureInfo texture = context.text->Texture(text_, pixelSize, glm::vec3(c), fontStyle_, maxWidth);
    if (texture.handle == 0)
        return;

    // Dividing by the scales that toPixels applies makes the mapped quad as large on screen as the
    // texture is in pixels.
    const glm::vec2 block(static_cast<float>(texture.size.x) / pixelsPerUnitX,
                          static_cast<float>(texture.size.y) / pixelsPerUnitY);
    const Rect placed = AlignBlock(r, block, alignment_);
    const glm::vec4 tint(1.0f, 1.0f, 1.0f, c.a * groupAlpha);
    const auto map = [&toPixels](glm::vec2 p) { return glm::vec2(toPixels * glm::vec4(p, 0.0f, 1.0f)); };
    const Vertex quad[4] = {
        {map({placed.x, placed.y + placed.height}), tint, {0.0f, 0.0f}},
        {map({placed.x + placed.width, placed.y + placed.height}), tint, {1.0f, 0.0f}},
        {map({placed.x + placed.width, placed.y}), tint, {1.0f, 1.0f}},
        {map({placed.x, placed.y}), tint, {0.0f, 1.0f}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    context.backend.DrawTriangles(texture.handle, quad, indices);
}

}  // namespace Tamberlo::Engine
