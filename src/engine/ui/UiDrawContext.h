#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderBackend.h"
#include "engine/render/Vertex.h"

namespace Tamberlo::Engine {

class TextureCache;
class TextRenderer;

/// What interface graphics draw with for one canvas.
struct UiDrawContext {
    RenderBackend& backend;                   ///< where triangles go
    TextureCache* textures;                   ///< sprite textures; null: sprites draw as plain colour
    TextRenderer* text;                       ///< text drawing; null: labels draw nothing
    glm::mat4 canvasToPixels{1.0f};           ///< canvas units (y up) to target pixels (y down)
    float scaleFactor = 1.0f;                 ///< target pixels per canvas unit
    std::vector<Vertex>* vertices = nullptr;  ///< scratch, cleared by whoever fills it
    std::vector<int>* indices = nullptr;      ///< scratch, cleared by whoever fills it
};

}  // namespace Tamberlo::Engine
