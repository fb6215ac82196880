/*
 * Checks the world rectangle a sprite renderer reports against rectangles worked out by hand, then
 * the size and validity of the sprite itself. The tests take the SVG size in pixels, divide it by
 * pixels per unit, offset it by the pivot and pass it through the transform chain to bounds() and
 * WorldCorners(). Tables of cases run through one loop, with a new runtime for each row so that no
 * objects carry over. A sprite is declared before the runtime whose renderer points at it, so it
 * is destroyed later.
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTestArt.h"
#include "engine/render/Sprite.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

constexpr float kTolerance = 1e-4f;

// Positive angles turn counter-clockwise with y up: 90 degrees takes (1, 0) to (0, 1). The
// expected rectangles of the turned cases rely on this direction.
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// The EXPECT checks don't stop at the first mismatch, so a failing case reports each wrong edge,
// labelled with its name. The tolerance absorbs the rounding that sine and cosine leave behind.
void ExpectBounds(const Bounds2D& actual, glm::vec2 min, glm::vec2 max, const char* name) {
    EXPECT_NEAR(actual.min.x, min.x, kTolerance) << name;
    EXPECT_NEAR(actual.min.y, min.y, kTolerance) << name;
    EXPECT_NEAR(actual.max.x, max.x, kTolerance) << name;
    EXPECT_NEAR(actual.max.y, max.y, kTolerance) << name;
}

TEST(SpriteRendererTest, BoundsFollowTheWholeTransformChain) {
    // 40 x 20 SVG pixels at 20 per unit: 2 x 1 world units.
    Sprite sprite("two squares", TestArt::kTwoSquares, 20.0f, {0.0f, 0.0f});
    struct Case {
        const char* name;
        glm::vec3 parentPosition;
        float parentDegrees;
        glm::vec3 parentScale;
        glm::vec3 childPosition;
        float childDegrees;
        glm::vec2 min, max;
    };
    // In "moved" the offsets add up: (3, -1) + (1, 1) puts the lower left at (4, 0), and the 2 x 1
    // size puts the upper right at (6, 1). In "mirrored parent" the x range 0..2 becomes -2..0, so
    // min and max must be sorted again after a negative scale.
    const Case cases[] = {
        {"no parent change", {0, 0, 0}, 0, {1, 1, 1}, {0, 0, 0}, 0, {0, 0}, {2, 1}},
        {"moved", {3, -1, 0}, 0, {1, 1, 1}, {1, 1, 0}, 0, {4, 0}, {6, 1}},
        // Parent at (1, 2) turned 90 degrees with scale (2, 3): the child's local (1, 0) lands at
        // (1, 4); its 2 x 1 rectangle scales to 4 x 3 and turns to point up and left.
        {"rotated and scaled parent", {1, 2, 0}, 90, {2, 3, 1}, {1, 0, 0}, 0, {-2, 4}, {1, 8}},
        {"mirrored parent", {0, 0, 0}, 0, {-1, 1, 1}, {0, 0, 0}, 0, {-2, 0}, {0, 1}},
        {"child turned 180", {0, 0, 0}, 0, {1, 1, 1}, {0, 0, 0}, 180, {-2, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        Testing::TestRuntime t;
        GameObject& parent = t.CreateObject("Parent");
        parent.transform().SetLocalPosition(c.parentPosition);
        parent.transform().SetLocalRotation(AboutZ(c.parentDegrees));
        parent.transform().SetLocalScale(c.parentScale);
        GameObject& child = t.CreateObject("Child");
        child.transform().SetParent(&parent.transform(), false);
        // Position and rotation are set after parenting, so they are values in the parent's space
        // and replace whatever SetParent left there.
        child.transform().SetLocalPosition(c.childPosition);
        child.transform().SetLocalRotation(AboutZ(c.childDegrees));
        auto& renderer = child.AddComponent<SpriteRenderer>();
        renderer.sprite = &sprite;
        ExpectBounds(renderer.bounds(), c.min, c.max, c.name);
    }
}

TEST(SpriteRendererTest, BoundsOfATurnedSquareGrowToHoldItsCorners) {
    Sprite sprite("white", TestArt::kWhiteSquare, 100.0f);
    Testing::TestRuntime t;
    auto& renderer = t.Spawn<SpriteRenderer>("Square");
    renderer.sprite = &sprite;
    renderer.transform().SetLocalRotation(AboutZ(45.0f));
    // The corners of a unit square lie half its diagonal from the centre, sqrt(2) / 2 or about
    // 0.707. At 45 degrees they sit on the axes, so that distance is the extent each way.
    const float h = std::sqrt(2.0f) / 2.0f;
    ExpectBounds(renderer.bounds(), {-h, -h}, {h, h}, "45 degrees");
}

TEST(SpriteRendererTest, PivotPlacesTheArtAndFlipsMirrorAboutIt) {
    // 2 x 1 units with the pivot a quarter from the left and at the bottom.
    Sprite sprite("two squares", TestArt::kTwoSquares, 20.0f, {0.25f, 0.0f});
    struct Case {
        const char* name;
        bool flipX, flipY;
        glm::vec2 min, max;
        glm::vec2 topLeftImageCorner;  // where the image's own top-left ends up
    };
    // The pivot is 0.25 * 2 = 0.5 units from the left edge, so x runs from -0.5 to 1.5. flipX
    // negates that range to -1.5..0.5 and leaves the pivot at the origin. The corner column tells
    // a flipped picture from one that merely moved, which bounds alone can't show.
    const Case cases[] = {
        {"upright", false, false, {-0.5f, 0.0f}, {1.5f, 1.0f}, {-0.5f, 1.0f}},
        {"flipX", true, false, {-1.5f, 0.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}},
        {"flipY", false, true, {-0.5f, -1.0f}, {1.5f, 0.0f}, {-0.5f, -1.0f}},
    };
    for (const Case& c : cases) {
        Testing::TestRuntime t;
        auto& renderer = t.Spawn<SpriteRenderer>("Art");
        renderer.sprite = &sprite;
        renderer.flipX = c.flipX;
        renderer.flipY = c.flipY;
        ExpectBounds(renderer.bounds(), c.min, c.max, c.name);
        // Index 0 follows the image's own top-left through the flip, so with flipX it is found on
        // the right, at x = 0.5.
        const glm::vec3 corner = renderer.WorldCorners()[0];
        EXPECT_NEAR(corner.x, c.topLeftImageCorner.x, kTolerance) << c.name;
        EXPECT_NEAR(corner.y, c.topLeftImageCorner.y, kTolerance) << c.name;
    }
}

TEST(SpriteRendererTest, WithoutASpriteBoundsAreThePosition) {
    Testing::TestRuntime t;
    auto& renderer = t.Spawn<SpriteRenderer>("Empty");
    renderer.transform().SetPosition({3.0f, 4.0f, 0.0f});
    // With no sprite the rectangle has zero size, and min and max both equal the position.
    ExpectBounds(renderer.bounds(), {3.0f, 4.0f}, {3.0f, 4.0f}, "empty");
}

TEST(SpriteTest, SizeComesFromTheDocumentAndBadArtIsReported) {
    Sprite good("two squares", TestArt::kTwoSquares, 20.0f);
    EXPECT_TRUE(good.valid());
    EXPECT_EQ(good.size(), glm::vec2(2.0f, 1.0f));

    // The capture starts before the broken sprite is built because the error is logged during
    // construction.
    LogCapture log;
    Sprite bad("broken", "<svg", 32.0f);
    EXPECT_FALSE(bad.valid());
    // Bad art still gets a usable size: the placeholder's pixels divided by the given 32 per unit,
    // the same on both axes.
    EXPECT_EQ(bad.size(), glm::vec2(Sprite::kPlaceholderPixels / 32.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'broken'"));

    // Zero and negative pixels per unit are refused by exception, in the constructor as well as in
    // the setter, since the size is a division by this value.
    EXPECT_THROW(Sprite("zero", TestArt::kWhiteSquare, 0.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(good.SetPixelsPerUnit(-1.0f), ArgumentOutOfRangeError);
}

}  // namespace
}  // namespace Tamberlo::Engine
