#pragma once

#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderView.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Vertex.h"

namespace Tamberlo::Engine {

/// What a renderer draws with for one camera: the back end, the sprite textures, the camera's view,
/// and scratch buffers it may fill (kept between draws so frames allocate nothing).
struct RenderContext {
    RenderBackend& backend;         ///< where triangles go
    TextureCache& textures;         ///< sprite textures of that back end
    const RenderView& view;         ///< the camera's projection
    std::vector<Vertex>& vertices;  ///< scratch, cleared by whoever fills it
    std::vector<int>& indices;      ///< scratch, cleared by whoever fills it
};

}  // namespace Tamberlo::Engine
