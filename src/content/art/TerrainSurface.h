#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tamberlo {

/// A kind of ground the engine draws as a filled polygon with an edge stroke.
enum class TerrainSurface : std::int32_t {
    Grass = 0,    ///< meadow, scrub, lawn
    Road = 1,     ///< dirt track or asphalt
    Sand = 2,     ///< sand, dust, gravel paths
    Cobbles = 3,  ///< paved stones, boardwalk
};

/// Number of values of TerrainSurface; they run from 0 to 3.
inline constexpr std::int32_t kTerrainSurfaceCount = 4;

/// The value's name ("Grass", ...); "Unknown" for a value outside the enumeration.
const char* ToString(TerrainSurface value);
/// The surface keyed by its lower-case manifest name ("grass", "road", "sand", "cobbles"), or nothing.
std::optional<TerrainSurface> ParseTerrainSurfaceKey(std::string_view key);
/// The lower-case manifest name of a surface ("grass", ...); "unknown" outside the enumeration.
const char* TerrainSurfaceKey(TerrainSurface value);

}  // namespace Tamberlo
