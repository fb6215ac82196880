#pragma once

#include <glm/glm.hpp>

#include "engine/render/RenderBackend.h"

namespace Tamberlo::Engine {

/// A texture held by a cache: its handle and its size in pixels.
struct TextureInfo {
    TextureHandle handle = 0;  ///< 0 when no texture could be made
    glm::ivec2 size{0};        ///< pixels
};

}  // namespace Tamberlo::Engine
