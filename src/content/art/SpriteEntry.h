#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace Tamberlo {

/// One sprite as the manifest lists it.
struct SpriteEntry {
    std::string name;                 ///< unique name the game asks for
    std::filesystem::path file;       ///< the SVG file, resolved against the manifest's folder
    float pixelsPerUnit = 100.0f;     ///< SVG pixels per metre (given, or derived from a size in metres)
    glm::vec2 pivot{0.5f};            ///< (0, 0) bottom-left to (1, 1) top-right
    std::optional<glm::vec4> border;  ///< nine-slice border in SVG pixels: left, bottom, right, top
};

}  // namespace Tamberlo
