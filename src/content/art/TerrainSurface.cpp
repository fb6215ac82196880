/*
 * Converts terrain surfaces to display names and manifest keys, and keys back to surfaces, through
 * two tables indexed by the enum value.
 */
#include "content/art/TerrainSurface.h"

#include <array>

namespace Tamberlo {

namespace {
// Kept in enumerator order; a count raised without a new entry here would leave a null pointer.
constexpr std::array<const char*, kTerrainSurfaceCount> kNames{"Grass", "Road", "Sand", "Cobbles"};
constexpr std::array<const char*, kTerrainSurfaceCount> kKeys{"grass", "road", "sand", "cobbles"};

// The enum can hold any int32, so -1 or 4 must be refused before indexing.
bool InRange(TerrainSurface value) {
    const auto index = static_cast<std::int32_t>(value);
    return index >= 0 && index < kTerrainSurfaceCount;
}
}  // namespace

const char* ToString(TerrainSurface value) {
    return InRange(value) ? kNames[static_cast<std::size_t>(value)] : "Unknown";
}

const char* TerrainSurfaceKey(TerrainSurface value) {
    return InRange(value) ? kKeys[static_cast<std::size_t>(value)] : "unknown";
}

// Matches exactly, case included: "sand" is found at index 2 and gives Sand, "Sand" gives nothing.
std::optional<TerrainSurface> ParseTerrainSurfaceKey(std::string_view key) {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (key == kKeys[i])
            return static_cast<TerrainSurface>(i);
    }
    return std::nullopt;
}

}  // namespace Tamberlo
