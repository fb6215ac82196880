/*
 * Checks where a label puts its text, how large it is drawn and when it wraps. The alignment rule
 * is tested as a plain calculation, while the drawing tests run a frame and read the quad from the
 * headless backend's records. Size limits are read straight back from the label.
 */
#include "engine/ui/Label.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/ui/UiFixture.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

using LabelTest = UiFixture;

TEST_F(LabelTest, AlignmentPlacesTheTextBlockInsideTheRect) {
    const struct {
        TextAnchor alignment;
        glm::vec2 min;
    } cases[] = {
        {TextAnchor::UpperLeft, {0, 80}},      {TextAnchor::UpperCenter, {100, 80}},
        {TextAnchor::UpperRight, {200, 80}},   {TextAnchor::MiddleLeft, {0, 40}},
        {TextAnchor::MiddleCenter, {100, 40}}, {TextAnchor::MiddleRight, {200, 40}},
        {TextAnchor::LowerLeft, {0, 0}},       {TextAnchor::LowerCenter, {100, 0}},
        {TextAnchor::LowerRight, {200, 0}},
    };
    for (const auto& c : cases) {
        // The spare room is 300 - 100 = 200 across and 100 - 20 = 80 up. Centred text gets half of
        // each, 100 and 40. As y grows upwards, the upper anchors have the larger y.
        const Rect placed = Label::AlignBlock({0, 0, 300, 100}, {100, 20}, c.alignment);
        EXPECT_EQ(placed.min(), c.min) << ToString(c.alignment);
        EXPECT_EQ(placed.size(), glm::vec2(100, 20)) << ToString(c.alignment);
    }
}

TEST_F(LabelTest, DrawsItsTextAtTheCanvasScaleInsideItsRect) {
    RenderSystem& render = RenderSystem::Of(t.runtime());
    // Target and screen are set to the same size, so the canvas scale and the drawn pixels rest on
    // the same numbers.
    render.headlessBackend().SetTargetSize({1280, 720});
    input.SetScreenSize({1280, 720});
    Label& label = Box(canvas->gameObject(), "Caption", 300, 300, 600, 150).AddComponent<Label>();
    label.SetText("Level <color=#ffcc00>5</color>");
    label.SetFontSize(36);
    Step();

    const auto& records = render.headlessBackend().records();
    ASSERT_EQ(records.size(), 1u);
    const auto& quad = records[0].vertices;
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_NE(records[0].texture, 0u);
    // 36 canvas units at a scale of 2/3 is 24 px; the rect (300..900 x 300..450) has its top-left at (200,
    // 420) px.
    const glm::ivec2 size = render.text().Measure(label.text(), 24, FontStyle::Regular, 400);
    // The left edge is 300 * 2/3 = 200. The drawn y runs downwards, so the top edge at 450 units
    // becomes 720 - 450 * 2/3 = 420. Measuring above used the rect's width in pixels, 600 * 2/3 =
    // 400.
    EXPECT_NEAR(quad[0].position.x, 200.0f, 1e-3f);
    EXPECT_NEAR(quad[0].position.y, 420.0f, 1e-3f);
    // Vertices 0 and 2 are opposite corners. The quad has the size of the measured text, not of
    // the rect around it.
    EXPECT_NEAR(quad[2].position.x - quad[0].position.x, static_cast<float>(size.x), 1e-3f);
    EXPECT_NEAR(quad[2].position.y - quad[0].position.y, static_cast<float>(size.y), 1e-3f);
}

TEST_F(LabelTest, LongTextWrapsAtTheRectWidthUnlessToldNot) {
    RenderSystem& render = RenderSystem::Of(t.runtime());
    Label& label = Box(canvas->gameObject(), "Body", 0, 0, 200, 400).AddComponent<Label>();
    label.SetText("several words that cannot fit on one line of two hundred units");
    // Runs a frame before reading, because the records describe what was last drawn and not the
    // label's current settings.
    const auto quadHeight = [&] {
        Step();
        const auto& v = render.headlessBackend().records().at(0).vertices;
        return v[2].position.y - v[0].position.y;
    };
    const float wrapped = quadHeight();
    label.SetWrap(false);
    const float single = quadHeight();
    // More than twice the height of the single line means that the text broke more than once.
    EXPECT_GT(wrapped, single * 2.0f);
}

TEST_F(LabelTest, FontSizeMustBePositive) {
    Label& label = Box(canvas->gameObject(), "Tiny", 0, 0, 10, 10).AddComponent<Label>();
    // Zero and negative sizes are both raised to 1 instead of being refused or keeping the earlier
    // value.
    label.SetFontSize(-4);
    EXPECT_FLOAT_EQ(label.fontSize(), 1.0f);
    label.SetFontSize(0);
    EXPECT_FLOAT_EQ(label.fontSize(), 1.0f);
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
