/*
 * Turns a pixel rectangle into four corner vertices, clockwise on screen from the top left, and
 * hands them to the virtual DrawTriangles as two triangles sharing the diagonal from corner 0 to
 * 2.
 */
#include "engine/render/RenderBackend.h"

namespace Tamberlo::Engine {

void RenderBackend::DrawQuad(TextureHandle texture, glm::vec4 rect, glm::vec4 color, glm::vec4 uv) {
    const Vertex vertices[4] = {
        {{rect.x, rect.y}, color, {uv.x, uv.y}},
        {{rect.x + rect.z, rect.y}, color, {uv.z, uv.y}},
        {{rect.x + rect.z, rect.y + rect.w}, color, {uv.z, uv.w}},
        {{rect.x, rect.y + rect.w}, color, {uv.x, uv.w}},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, vertices, kIndices);
}

}  // namespace Tamberlo::Engine
