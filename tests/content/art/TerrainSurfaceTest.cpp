/*
 * Checks that each terrain surface converts to its display name and its manifest key, and that the
 * key parses back to the same surface.
 */
#include "content/art/TerrainSurface.h"

#include <gtest/gtest.h>

namespace Tamberlo {
namespace {

TEST(TerrainSurfaceTest, NamesAndManifestKeysRoundTrip) {
    struct Case {
        TerrainSurface surface;
        const char* name;
        const char* key;
    };
    const Case cases[] = {{TerrainSurface::Grass, "Grass", "grass"},
                          {TerrainSurface::Road, "Road", "road"},
                          {TerrainSurface::Sand, "Sand", "sand"},
                          {TerrainSurface::Cobbles, "Cobbles", "cobbles"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(ToString(c.surface), c.name);
        EXPECT_STREQ(TerrainSurfaceKey(c.surface), c.key);
        EXPECT_EQ(ParseTerrainSurfaceKey(c.key), c.surface) << c.key;
    }
    // Values just past either end of the enum must give a fallback text.
    EXPECT_STREQ(ToString(static_cast<TerrainSurface>(kTerrainSurfaceCount)), "Unknown");
    EXPECT_STREQ(TerrainSurfaceKey(static_cast<TerrainSurface>(-1)), "unknown");
    // Parsing is case-sensitive: the display name is not accepted as a key.
    EXPECT_EQ(ParseTerrainSurfaceKey("Grass"), std::nullopt);
    EXPECT_EQ(ParseTerrainSurfaceKey(""), std::nullopt);
}

}  // namespace
}  // namespace Tamberlo
