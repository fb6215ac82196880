#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/art/ParallaxLayerArt.h"
#include "content/art/TerrainColors.h"
#include "content/art/TerrainSurface.h"
#include "core/GameEpisode.h"

namespace Tamberlo {

/// The look of one episode: its colours, sky, sun, scenery tiles and terrain paints.
struct EpisodePalette {
    GameEpisode episode = GameEpisode::UNDEFINED;  ///< which episode
    std::string name;                              ///< display name in the art ("YELLOWSTONE")
    std::string sky;                               ///< sprite name of the sky (the one gradient)
    std::string sun;                               ///< sprite name of the sun
    std::vector<ParallaxLayerArt> layers;          ///< scenery tiles, far to near as listed
    std::vector<std::string> decorations;          ///< sprite names of the route decoration pieces
    std::vector<glm::vec4> skyColors;              ///< the sky gradient's stops, top to bottom, RGBA 0..1
    std::vector<glm::vec4> colors;                 ///< the episode's palette, RGBA 0..1
    std::array<TerrainColors, kTerrainSurfaceCount> terrain{};  ///< indexed by TerrainSurface

    /// The paints of one surface.
    const TerrainColors& Terrain(TerrainSurface surface) const {
        return terrain[static_cast<std::size_t>(surface)];
    }
};

}  // namespace Tamberlo
