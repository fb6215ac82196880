/*
 * Feeds outlines to the polygon splitter and judges the result by its properties, not by exact
 * vertices: each piece must be convex, counter-clockwise and small enough, and the areas must add
 * up to that of the outline. Area supplies both the sign and the size for those checks, and
 * RegularPolygon builds the round inputs. The other tests cover outlines that must throw and the
 * convexity check on its own.
 */
#include "engine/physics/ConvexPartition2D.h"

#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

namespace Tamberlo::Engine {
namespace {

// Shoelace formula: positive for counter-clockwise corners, negative for clockwise ones, 0 for an
// empty list. The unit square gives 0.5 * (0 + 1 + 1 + 0) = 1.
float Area(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - u.y * v.x;
    }
    return 0.5f * a;
}

std::vector<glm::vec2> RegularPolygon(int n) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < n; ++i) {
        const float t = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        p.emplace_back(std::cos(t), std::sin(t));
    }
    return p;
}

TEST(ConvexPartition2DTest, PiecesAreSmallConvexCounterClockwiseAndCoverTheOutline) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> outline;
        std::size_t pieces;  // 0: any number
        float area;
    } cases[] = {
        {"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1.0f},
        {"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1.0f},
        {"SquareWithRepeatsAndMidpoints", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, 1.0f},
        {"Octagon", RegularPolygon(8), 1, Area(RegularPolygon(8))},
        {"Twentygon", RegularPolygon(20), 3, Area(RegularPolygon(20))},
        {"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 3.0f},
        {"Comb", {{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 0, 8.0f},
    };
    for (const Case& c : cases) {
        const auto pieces = ConvexPartition2D::Split(c.outline, 1e-4f);
        if (c.pieces) {
            EXPECT_EQ(pieces.size(), c.pieces) << c.name;
        }
        float total = 0.0f;
        for (const auto& piece : pieces) {
            EXPECT_GE(piece.size(), 3u) << c.name;
            EXPECT_LE(piece.size(), static_cast<std::size_t>(ConvexPartition2D::kMaxVertices)) << c.name;
            EXPECT_TRUE(ConvexPartition2D::IsConvex(piece)) << c.name;
            EXPECT_GT(Area(piece), 0.0f) << c.name;
            total += Area(piece);
        }
        // The sum exposes gaps and overlaps between pieces. The comb, for example, is 5 x 2 less
        // two unit notches, so 8.
        EXPECT_NEAR(total, c.area, 1e-4f) << c.name;
    }
}

TEST(ConvexPartition2DTest, RejectsOutlinesThatAreNotSimplePolygons) {
    const std::vector<std::vector<glm::vec2>> bad = {
        {},
        {{0, 0}, {1, 0}},
        {{0, 0}, {1, 0}, {2, 0}},
        {{0, 0}, {1, 1}, {1, 0}, {0, 1}},
        {{0, 0}, {0.00001f, 0}, {0, 0.00001f}},
        {{0, 0}, {1, 0}, {NAN, 1}},
    };
    // The tolerance of 1e-3 is far wider than the 1e-5 triangle, so that one must be refused
    // although its corners differ.
    for (const auto& outline : bad) EXPECT_THROW(ConvexPartition2D::Split(outline, 1e-3f), std::invalid_argument);
}

TEST(ConvexPartition2DTest, TellsConvexFromConcave) {
    EXPECT_TRUE(ConvexPartition2D::IsConvex({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(ConvexPartition2D::IsConvex({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    EXPECT_FALSE(ConvexPartition2D::IsConvex({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}));
    EXPECT_FALSE(ConvexPartition2D::IsConvex({{0, 0}, {1, 1}, {1, 0}, {0, 1}}));
}

}  // namespace
}  // namespace Tamberlo::Engine
