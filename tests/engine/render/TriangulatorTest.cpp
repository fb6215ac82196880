/*
 * Checks the splitting of polygons into triangles and the detection of outlines that cross or
 * touch themselves. No indices are compared, so any valid split passes: each triangle must wind
 * like the polygon and have its centre inside, and the areas must add up to the polygon's.
 */
#include "engine/render/Triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tamberlo::Engine {
namespace {

// Twice the signed area, from the cross product of two sides; the sign tells the winding. It stays
// doubled to match SignedArea2(): the corners (0,0), (1,0), (0,1) give 1.
float TriangleArea2(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InsideOrOn(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    bool inside = false;
    // Flips at each edge that a ray from p towards larger x crosses, so an odd count means inside.
    // The first condition admits only edges whose ends lie on different sides of p.y, which also
    // rules out a division by zero.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[i], b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

TEST(TriangulatorTest, CoversSimplePolygonsExactlyWithTrianglesWoundLikeThem) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> polygon;
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}},
        {"square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"concave arrow", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}},
        {"U shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"collinear and repeated points", {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}}},
        {"terrain with a valley", {{0, 5}, {2, 1}, {4, 6}, {6, 0.5f}, {8, 4}, {8, -20}, {0, -20}}},
    };
    for (const Case& c : cases) {
        const std::vector<int> indices = Triangulator::EarClip(c.polygon);
        ASSERT_EQ(indices.size() % 3, 0u) << c.name;
        ASSERT_FALSE(indices.empty()) << c.name;
        const float polygonArea = Triangulator::SignedArea2(c.polygon);
        float sum = 0.0f;
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const glm::vec2 a = c.polygon[indices[i]], b = c.polygon[indices[i + 1]],
                            d = c.polygon[indices[i + 2]];
            const float area = TriangleArea2(a, b, d);
            // Strictly above zero, so collinear or repeated points may not leave triangles without
            // area.
            EXPECT_GT(area * polygonArea, 0.0f)
                << c.name << ": triangle " << i / 3 << " is wound the other way";
            EXPECT_TRUE(InsideOrOn(c.polygon, (a + b + d) / 3.0f))
                << c.name << ": triangle " << i / 3 << " lies outside";
            sum += area;
        }
        EXPECT_NEAR(sum, polygonArea, 1e-3f) << c.name;
    }
}

TEST(TriangulatorTest, GivesNothingForDegenerateInput) {
    const std::vector<std::vector<glm::vec2>> cases = {
        {},
        {{0, 0}, {1, 1}},
        {{0, 0}, {1, 1}, {2, 2}},
        {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const auto& polygon : cases) EXPECT_TRUE(Triangulator::EarClip(polygon).empty()) << polygon.size();
}

TEST(TriangulatorTest, TellsSimpleOutlinesFromCrossingOnes) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> polygon;
        bool simple;
    };
    // The bow tie's diagonals cross at (1,1), and the profile's drop at x = 2 cuts its first edge
    // at (2,1). A corner that merely touches an edge, as (2,0) does, is not simple either.
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"concave", {{0, 0}, {4, 2}, {0, 4}, {1, 2}}, true},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false},
        {"profile turning back over the fill", {{0, 0}, {4, 2}, {2, 3}, {2, -10}, {0, -10}}, false},
        {"a corner touching another edge", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, false},
        {"too few points", {{0, 0}, {1, 0}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Triangulator::IsSimple(c.polygon), c.simple) << c.name;
}

}  // namespace
}  // namespace Tamberlo::Engine
