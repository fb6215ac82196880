/*
 * Checks the ground mesh built from a line of profile points: a filled body reaching down to a
 * depth below the lowest point, and a band of set width along the top. The tests change public
 * fields and then ask for the outline, triangles or strip, which must reflect the new values
 * without an explicit rebuild call. Shapes are judged by area, width and bounds, and one test
 * steps a frame to read what reaches the headless backend. The last tests cover profiles that
 * can't be filled the usual way.
 */
#include "engine/render/TerrainRenderer.h"

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Triangulator.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

// Adds up the triangle areas as half the absolute cross product of two sides, so winding doesn't
// matter: (0,0), (4,0), (0,2) gives 4 * 2 / 2 = 4. Overlapping triangles count twice and gaps are
// missed, so a wrong triangulation tends to show up as a wrong total. The index count must be a
// multiple of three.
float FilledArea(TerrainRenderer& terrain) {
    const auto& outline = terrain.fillOutline();
    const auto& indices = terrain.fillTriangles();
    float sum = 0.0f;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const glm::vec2 a = outline[indices[i]], b = outline[indices[i + 1]], c = outline[indices[i + 2]];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    }
    return sum;
}

TEST(TerrainRendererTest, FillsFromTheProfileDownToTheBottomDepth) {
    Testing::TestRuntime t;
    auto& terrain = t.Spawn<TerrainRenderer>("Ground");
    terrain.points = {{0, 0}, {4, 2}, {8, 0}, {12, 1}};
    terrain.bottomDepth = 10.0f;
    // Area under the profile to y = -10: 12 * 10 plus the humps (4 + 4 + 2).
    EXPECT_NEAR(FilledArea(terrain), 120.0f + 10.0f, 1e-3f);
    // The outline ends at the bottom corner below the first point: x = 0, and y = lowest point 0
    // minus depth 10.
    EXPECT_EQ(terrain.fillOutline().back(), glm::vec2(0, -10));

    terrain.points.push_back({16, -2});
    // Now 16 wide down to y = -12 (the new lowest point less 10), with the profile adding 8 on top.
    EXPECT_NEAR(FilledArea(terrain), 16.0f * 12.0f + 8.0f, 1e-3f) << "a changed profile rebuilds the mesh";
}

TEST(TerrainRendererTest, TheBandFollowsTheTopWithItsWidth) {
    Testing::TestRuntime t;
    auto& terrain = t.Spawn<TerrainRenderer>("Ground");
    terrain.points = {{0, 0}, {10, 0}, {20, 10}};
    terrain.edgeWidth = 0.4f;
    const auto& strip = terrain.edgeStrip();
    // Each profile point contributes two vertices, upper then lower, half the width away from the
    // line: 0.4 / 2 = 0.2.
    ASSERT_EQ(strip.size(), 6u);
    EXPECT_NEAR(strip[0].y, 0.2f, 1e-5f);
    EXPECT_NEAR(strip[1].y, -0.2f, 1e-5f);
    // At the bend the band keeps its width measured square to each segment.
    const glm::vec2 across = strip[2] - glm::vec2(10, 0);
    EXPECT_NEAR(across.y, 0.2f, 1e-5f);
    // Projecting the offset onto the normal of the 45 degree segment must give 0.2 as well. Both
    // conditions hold for an offset of about (-0.083, 0.2), which is longer than 0.2 because the
    // corner is mitred.
    const glm::vec2 slope = glm::normalize(glm::vec2(1, 1));
    EXPECT_NEAR(std::fabs(across.x * -slope.y + across.y * slope.x), 0.2f, 1e-5f);

    terrain.edgeWidth = 0.0f;
    EXPECT_TRUE(terrain.edgeStrip().empty());
}

TEST(TerrainRendererTest, BoundsAndDrawingFollowTheTransform) {
    Testing::TestRuntime t;
    RenderSystem& render = RenderSystem::Of(t.runtime());
    auto& camera = t.Spawn<Camera>("Camera");
    camera.transform().SetPosition({0, 0, -10});
    auto& terrain = t.Spawn<TerrainRenderer>("Ground");
    terrain.points = {{-4, 0}, {0, 1}, {4, 0}};
    terrain.bottomDepth = 3.0f;
    terrain.edgeWidth = 0.2f;
    terrain.transform().SetPosition({1, -2, 0});
    const Bounds2D box = terrain.bounds();
    // The profile spans x = -4..4, moved by 1 to -3..5. These sides and the top are inequalities
    // because the band may reach past the profile; the bottom is exact at 0 - 3 - 2 = -5.
    EXPECT_LE(box.min.x, -3.0f);
    EXPECT_GE(box.max.x, 5.0f);
    EXPECT_NEAR(box.min.y, -5.0f, 1e-5f);
    EXPECT_GE(box.max.y, -1.0f);

    // Drawing happens during the step, so the records are read after it.
    t.Step();
    const auto& records = render.headlessBackend().records();
    ASSERT_EQ(records.size(), 2u) << "the body, then the band over it";
    EXPECT_EQ(records[0].vertices.front().color, terrain.fillColor);
    EXPECT_EQ(records[1].vertices.front().color, terrain.edgeColor);
    // Three profile points and two bottom corners make a five-sided outline, which splits into 5 -
    // 2 = 3 triangles.
    EXPECT_EQ(records[0].indices.size(), 3u * 3u);
    // The profile's peak at local (0, 1) is world (1, -1): 108 pixels right of and below the middle.
    EXPECT_FLOAT_EQ(records[0].vertices[1].position.x, 960.0f + 108.0f);
    EXPECT_FLOAT_EQ(records[0].vertices[1].position.y, 540.0f + 108.0f);
}

TEST(TerrainRendererTest, AProfileCrossingItselfIsFilledByColumnsWithAWarning) {
    Testing::TestRuntime t;
    auto& terrain = t.Spawn<TerrainRenderer>("Overhang");
    // The second segment runs back from x = 4 to x = 2, and the third passes through (4, 2) again,
    // so the outline touches itself. Four points make three segments, hence 18 indices.
    terrain.points = {{0, 0}, {4, 2}, {2, 3}, {6, 1}};
    terrain.bottomDepth = 5.0f;
    EXPECT_EQ(terrain.fillTriangles().size(), 3u * 2u * 3u) << "two triangles under each segment";
    EXPECT_TRUE(t.log().Contains(LogLevel::Warning, "'Overhang'"));
    terrain.points.push_back({7, 1});
    // The result is ignored; the call makes the changed profile rebuild, which must not log a
    // second warning.
    terrain.fillTriangles();
    EXPECT_EQ(t.log().Count(LogLevel::Warning), 1) << "reported once";
}

TEST(TerrainRendererTest, TooFewPointsDrawNothing) {
    Testing::TestRuntime t;
    auto& terrain = t.Spawn<TerrainRenderer>("Ground");
    // A single point has no segment, so there is neither an area to fill nor a line for the band
    // to follow.
    terrain.points = {{0, 0}};
    EXPECT_TRUE(terrain.fillTriangles().empty());
    EXPECT_TRUE(terrain.edgeStrip().empty());
}

}  // namespace
}  // namespace Tamberlo::Engine
