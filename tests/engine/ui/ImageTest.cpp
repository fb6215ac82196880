/*
 * Checks the geometry an image produces for its fill, slice and aspect settings. The fixture holds
 * one image and two mesh buffers. Tests change the image, call Mesh to rebuild the buffers, then
 * judge them by vertex count, covered area and bounding box, so most checks do not depend on how
 * the triangles are ordered.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/UiFixture.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

/// An image of 200 x 100 with its pivot in the middle: its own rect is (-100, -50)..(100, 50).
struct ImageTest : UiFixture {
    Image* image = nullptr;
    std::vector<Vertex> vertices;
    std::vector<int> indices;

    void SetUp() override {
        // The base set-up has to run first, because the image is attached to the canvas it
        // provides.
        UiFixture::SetUp();
        GameObject& go = t.CreateObject("Gauge");
        go.transform().SetParent(&canvas->transform(), false);
        image = &go.AddComponent<Image>();
        image->rectTransform().SetSizeDelta({200, 100});
    }
    void Mesh() {
        // Emptied before each build so that counts and areas belong to the current settings alone.
        vertices.clear();
        indices.clear();
        image->PopulateMesh(vertices, indices);
    }
    // Adds up half the absolute cross product of each triangle, so winding does not matter.
    // Overlapping triangles would be counted twice and show up as too large an area.
    float Area() const {
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const glm::vec2 a = vertices[static_cast<std::size_t>(indices[i])].position;
            const glm::vec2 b = vertices[static_cast<std::size_t>(indices[i + 1])].position;
            const glm::vec2 c = vertices[static_cast<std::size_t>(indices[i + 2])].position;
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
    Rect Extent() const {
        // Starts with inverted limits that the first vertex replaces. Without vertices the result
        // is meaningless, so callers must skip an empty mesh.
        glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const Vertex& v : vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }
};

TEST_F(ImageTest, FillAmountShowsThatPartOfTheImage) {
    struct Case {
        ImageType type;
        FillMethod method;
        float amount;
        std::size_t vertexCount;
        float areaFraction;
        Rect extent;
    };
    // The radial fill is a fan that runs clockwise from the top. A quarter needs the centre, top
    // middle, corner and right middle: 4 vertices. A half needs two corners, so 5, and the full
    // turn four corners with the top middle used twice, so 7. The last case shows that a simple
    // image ignores the fill amount.
    const Case cases[] = {
        {ImageType::Filled, FillMethod::Horizontal, 0.0f, 0, 0.0f, {}},
        {ImageType::Filled, FillMethod::Horizontal, 0.5f, 4, 0.5f, {-100, -50, 100, 100}},
        {ImageType::Filled, FillMethod::Horizontal, 1.0f, 4, 1.0f, {-100, -50, 200, 100}},
        {ImageType::Filled, FillMethod::Vertical, 0.0f, 0, 0.0f, {}},
        {ImageType::Filled, FillMethod::Vertical, 0.5f, 4, 0.5f, {-100, -50, 200, 50}},
        {ImageType::Filled, FillMethod::Vertical, 1.0f, 4, 1.0f, {-100, -50, 200, 100}},
        {ImageType::Filled, FillMethod::Radial360, 0.0f, 0, 0.0f, {}},
        {ImageType::Filled, FillMethod::Radial360, 0.25f, 4, 0.25f, {0, 0, 100, 50}},
        {ImageType::Filled, FillMethod::Radial360, 0.5f, 5, 0.5f, {0, -50, 100, 100}},
        {ImageType::Filled, FillMethod::Radial360, 1.0f, 7, 1.0f, {-100, -50, 200, 100}},
        {ImageType::Simple, FillMethod::Horizontal, 0.0f, 4, 1.0f, {-100, -50, 200, 100}},
    };
    for (const Case& c : cases) {
        image->SetType(c.type);
        image->SetFillMethod(c.method);
        image->SetFillAmount(c.amount);
        Mesh();
        const std::string what =
            std::string(ToString(c.type)) + " " + ToString(c.method) + " " + std::to_string(c.amount);
        EXPECT_EQ(vertices.size(), c.vertexCount) << what;
        EXPECT_EQ(indices.size() % 3, 0u) << what;
        // The whole image covers 200 x 100 = 20000, so a quarter fill should come to 5000.
        EXPECT_NEAR(Area(), c.areaFraction * 200.0f * 100.0f, 1e-2f) << what;
        if (c.vertexCount == 0)
            continue;
        const Rect e = Extent();
        EXPECT_NEAR(e.x, c.extent.x, 1e-3f) << what;
        EXPECT_NEAR(e.y, c.extent.y, 1e-3f) << what;
        EXPECT_NEAR(e.width, c.extent.width, 1e-3f) << what;
        EXPECT_NEAR(e.height, c.extent.height, 1e-3f) << what;
    }
}

TEST_F(ImageTest, FilledUvsCutTheSpriteWhereTheGeometryEnds) {
    image->SetType(ImageType::Filled);
    image->SetFillAmount(0.25f);
    Mesh();
    float maxU = 0.0f;
    for (const Vertex& v : vertices) maxU = std::max(maxU, v.uv.x);
    // Squeezing the whole sprite into the visible quarter would let u run up to 1.
    EXPECT_NEAR(maxU, 0.25f, 1e-5f) << "the art is cropped, not squeezed";
}

TEST_F(ImageTest, FillAmountIsKeptWithinZeroAndOne) {
    // NaN fails every comparison, so an ordinary clamp may let it through. Here it has to end up
    // as 0, an empty image.
    const struct {
        float given, kept;
    } cases[] = {{1.5f, 1.0f}, {-2.0f, 0.0f}, {0.3f, 0.3f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const auto& c : cases) {
        image->SetFillAmount(c.given);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.kept) << c.given;
    }
}

TEST_F(ImageTest, SlicedImagesKeepTheirBordersAndShrinkThemWhenCramped) {
    image->SetType(ImageType::Sliced);
    image->SetSliceBorder({20, 10, 20, 10});
    Mesh();
    ASSERT_EQ(vertices.size(), 16u);
    // Sixteen vertices form a 4 x 4 grid with nine cells, and nine cells of two triangles give 54
    // indices.
    EXPECT_EQ(indices.size(), 54u);
    EXPECT_NEAR(Area(), 200.0f * 100.0f, 1e-2f);
    const float expectedX[4] = {-100, -80, 80, 100};
    const float expectedY[4] = {-50, -40, 40, 50};
    // The grid is stored row by row from the bottom left: the first four vertices give the column
    // positions, and every fourth one starts a new row.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(vertices[static_cast<std::size_t>(i)].position.x, expectedX[i]);
        EXPECT_FLOAT_EQ(vertices[static_cast<std::size_t>(i * 4)].position.y, expectedY[i]);
    }

    // Borders of 20 + 20 = 40 do not fit into 30, so both shrink by 30/40 to 15. The inner columns
    // then meet at -15 + 15 = 0 and the middle one has no width.
    image->rectTransform().SetSizeDelta({30, 30});
    Mesh();
    EXPECT_FLOAT_EQ(vertices[1].position.x, 0.0f) << "borders of 20 + 20 share a width of 30";
    EXPECT_FLOAT_EQ(vertices[2].position.x, 0.0f);
    EXPECT_NEAR(Area(), 900.0f, 1e-2f);

    image->SetSliceBorder({-5, 0, 0, 0});
    EXPECT_EQ(image->sliceBorder().x, 0.0f);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideTheRect) {
    const Sprite wide("wide", "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'/>");
    ASSERT_TRUE(wide.valid());
    image->SetSprite(&wide);
    image->rectTransform().SetSizeDelta({200, 200});
    EXPECT_EQ(image->drawRect(), (Rect{-100, -100, 200, 200}));
    image->SetPreserveAspect(true);
    // A sprite of 2:1 in a 200 x 200 rect becomes 200 x 100. The middle pivot splits the spare
    // height of 100 evenly, which moves the bottom from -100 to -50.
    EXPECT_EQ(image->drawRect(), (Rect{-100, -50, 200, 100}));
    image->rectTransform().SetPivot({0, 0});
    EXPECT_EQ(image->drawRect(), (Rect{0, 0, 200, 100})) << "the spare height goes above a bottom pivot";
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
