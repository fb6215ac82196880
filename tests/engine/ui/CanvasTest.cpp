/*
 * Checks how a canvas fits its layout to the screen, how points convert between the two, and which
 * canvases are roots and in what order they draw. The fixture supplies the runtime through t and a
 * ready canvas, which the tests resize, nest others under or sort others against. Canvas units run
 * upwards from the bottom left while screen pixels run downwards from the top left, so conversions
 * flip y besides scaling. Results are read right after a change, without a frame in between,
 * except where the passing of frames is itself tested.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFixture.h"
#include "engine/ui/UiSystem.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

using CanvasTest = UiFixture;

TEST_F(CanvasTest, ScaleFitsTheReferenceLayoutToTheScreen) {
    struct Case {
        glm::ivec2 screen;
        CanvasScaleMode mode;
        float expectedScale;
        glm::vec2 expectedSize;
    };
    // The canvas size is the screen divided by the scale, with 1920 by 1080 as the reference.
    // ShrinkToFit takes the smaller ratio: 1080 by 2340 gives 0.5625 and 2.17, so the scale is
    // 0.5625 and the canvas 1920 by 4160. The other modes use one ratio alone, so the other side
    // may fall below the reference, as in 1080 / (4/3) = 810.
    const Case cases[] = {
        {{1920, 1080}, CanvasScaleMode::ShrinkToFit, 1.0f, {1920, 1080}},
        {{1280, 720}, CanvasScaleMode::ShrinkToFit, 2.0f / 3.0f, {1920, 1080}},
        {{2560, 1080}, CanvasScaleMode::ShrinkToFit, 1.0f, {2560, 1080}},
        {{1080, 2340}, CanvasScaleMode::ShrinkToFit, 0.5625f, {1920, 4160}},
        {{3840, 2160}, CanvasScaleMode::ShrinkToFit, 2.0f, {1920, 1080}},
        {{2560, 1080}, CanvasScaleMode::MatchWidth, 4.0f / 3.0f, {1920, 810}},
        {{1080, 2340}, CanvasScaleMode::MatchHeight, 2340.0f / 1080.0f, {498.4615f, 1080}},
    };
    GameObject& band = t.CreateObject("Band");
    band.transform().SetParent(&canvas->transform(), false);
    RectTransform& stretched = RectTransform::Of(band);
    stretched.Stretch();
    GameObject& pedal = t.CreateObject("Pedal");
    pedal.transform().SetParent(&canvas->transform(), false);
    RectTransform& fixed = RectTransform::Of(pedal);
    // Anchor and pivot both sit at the bottom right, so that corner stays in place however the
    // canvas is resized.
    fixed.SetAnchors({1, 0});
    fixed.SetPivot({1, 0});
    fixed.SetSizeDelta({140, 140});

    for (const Case& c : cases) {
        canvas->SetScaleMode(c.mode);
        canvas->SetScreenSize(c.screen);
        const std::string what =
            std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " " + ToString(c.mode);
        EXPECT_NEAR(canvas->scaleFactor(), c.expectedScale, 1e-4f) << what;
        EXPECT_NEAR(canvas->size().x, c.expectedSize.x, 1e-2f) << what;
        EXPECT_NEAR(canvas->size().y, c.expectedSize.y, 1e-2f) << what;
        EXPECT_NEAR(stretched.rect().width, c.expectedSize.x, 1e-2f) << what << ": stretched element fills";
        EXPECT_NEAR(fixed.rect().width, 140.0f, 1e-4f) << what << ": anchored element keeps its size";
        // The pedal's bottom-right corner sits on the screen's bottom-right pixel.
        const glm::vec2 corner = canvas->CanvasToScreen(fixed.GetWorldCorners()[3]);
        EXPECT_NEAR(corner.x, static_cast<float>(c.screen.x), 1e-2f) << what;
        EXPECT_NEAR(corner.y, static_cast<float>(c.screen.y), 1e-2f) << what;
        // Units stay fixed and pixels follow the scale: 140 units are 93.3 pixels at 1280 by 720.
        EXPECT_NEAR(fixed.rect().width * canvas->scaleFactor(), 140.0f * c.expectedScale, 1e-2f) << what;
    }
}

TEST_F(CanvasTest, ScreenAndCanvasPointsConvertBothWays) {
    canvas->SetScreenSize({1280, 720});
    const glm::vec2 canvasPoint = canvas->ScreenToCanvas({0, 720});
    EXPECT_NEAR(canvasPoint.x, 0.0f, 1e-4f);
    EXPECT_NEAR(canvasPoint.y, 0.0f, 1e-4f) << "the bottom-left pixel is the canvas origin";
    // The scale is 2/3 here, so 640 pixels make 960 units and the full 720 rows make 1080.
    const glm::vec2 top = canvas->ScreenToCanvas({640, 0});
    EXPECT_NEAR(top.x, 960.0f, 1e-3f);
    EXPECT_NEAR(top.y, 1080.0f, 1e-3f);
    const glm::vec2 back = canvas->CanvasToScreen(canvas->ScreenToCanvas({123, 456}));
    EXPECT_NEAR(back.x, 123.0f, 1e-3f);
    EXPECT_NEAR(back.y, 456.0f, 1e-3f);
    // The matrix has to agree with the point conversions: the same top centre lands on pixel (640,
    // 0).
    const glm::vec4 viaMatrix = canvas->canvasToPixelsMatrix() * glm::vec4(960.0f, 1080.0f, 0.0f, 1.0f);
    EXPECT_NEAR(viaMatrix.x, 640.0f, 1e-3f);
    EXPECT_NEAR(viaMatrix.y, 0.0f, 1e-3f);
}

TEST_F(CanvasTest, AnEmptyScreenKeepsTheLastLayout) {
    canvas->SetScreenSize({1280, 720});
    canvas->SetScreenSize({0, 0});
    // One side at or below zero is enough for the size to be ignored, even when the other is
    // valid.
    canvas->SetScreenSize({-5, 100});
    EXPECT_EQ(canvas->screenSize(), glm::ivec2(1280, 720));
    // The static helper has no earlier layout to fall back on; it returns 1, so a later division
    // by the scale stays defined.
    EXPECT_FLOAT_EQ(Canvas::ComputeScaleFactor({0, 0}, CanvasScaleMode::ShrinkToFit), 1.0f);
}

TEST_F(CanvasTest, OnlyTheOutermostCanvasIsARootAndSetsTheScale) {
    GameObject& inner = t.CreateObject("Inner");
    inner.transform().SetParent(&canvas->transform(), false);
    Canvas& nested = inner.AddComponent<Canvas>();
    canvas->SetScreenSize({1280, 720});
    EXPECT_TRUE(canvas->isRootCanvas());
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(&nested.rootCanvas(), canvas);
    const auto roots = Canvas::RootCanvasesInDrawOrder(t.runtime());
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0], canvas);
}

TEST_F(CanvasTest, BeingARootFollowsMovesAndCanvasesAbove) {
    // The answer is kept between frames: each change that can alter it must be seen.
    GameObject& holder = t.CreateObject("Holder");
    Canvas& inner = t.CreateObject("Inner").AddComponent<Canvas>();
    inner.transform().SetParent(&holder.transform(), false);
    struct Step {
        const char* change;
        std::function<void()> apply;
        bool innerIsRoot;
    };
    // Declared before the steps because their lambdas capture it by reference: one step stores the
    // pointer and a later one destroys that canvas.
    Canvas* holderCanvas = nullptr;
    // The steps run in order, each on the hierarchy left by the last. A canvas destroyed without
    // delay stops counting at once, before the next frame; one with a delay of 0.5 seconds counts
    // until the time is up, which the step of 0.6 seconds passes.
    const Step steps[] = {
        {"under a plain object", [] {}, true},
        {"moved under the canvas", [&] { holder.transform().SetParent(&canvas->transform(), false); }, false},
        {"moved back out", [&] { holder.transform().SetParent(nullptr, false); }, true},
        {"a canvas added above", [&] { holderCanvas = &holder.AddComponent<Canvas>(); }, false},
        {"that canvas destroyed", [&] { t.runtime().Destroy(*holderCanvas); }, true},
        {"a canvas above again, later destroyed with a delay",
         [&] {
             holderCanvas = &holder.AddComponent<Canvas>();
             t.runtime().Destroy(*holderCanvas, 0.5f);
         },
         false},
        {"the delay over", [&] { t.StepSeconds(0.6f); }, true},
    };
    for (const Step& step : steps) {
        step.apply();
        // Asked before and after a frame: first to catch a kept answer that the change failed to
        // renew, then to catch one that the frame itself spoils.
        EXPECT_EQ(inner.isRootCanvas(), step.innerIsRoot) << step.change;
        t.Step();
        EXPECT_EQ(inner.isRootCanvas(), step.innerIsRoot) << step.change << ", next frame";
        const auto roots = Canvas::RootCanvasesInDrawOrder(t.runtime());
        EXPECT_EQ(std::count(roots.begin(), roots.end(), &inner), step.innerIsRoot ? 1 : 0) << step.change;
    }
}

TEST_F(CanvasTest, RootCanvasesDrawBySortingOrderThenCreation) {
    Canvas& front = t.Spawn<Canvas>("Front");
    front.SetSortingOrder(5);
    Canvas& back = t.Spawn<Canvas>("Back");
    back.SetSortingOrder(-1);
    Canvas& alsoDefault = t.Spawn<Canvas>("AlsoDefault");
    const auto order = Canvas::RootCanvasesInDrawOrder(t.runtime());
    ASSERT_EQ(order.size(), 4u);
    // canvas and alsoDefault share the default order, which lies between -1 and 5. The fixture
    // made canvas first, so it comes first of the two.
    EXPECT_EQ(order[0], &back);
    EXPECT_EQ(order[1], canvas);
    EXPECT_EQ(order[2], &alsoDefault);
    EXPECT_EQ(order[3], &front);
    back.SetEnabled(false);
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder(t.runtime()).size(), 3u) << "a disabled canvas is left out";
    // Starts with the four earlier entries, so a call that only appended would end with seven.
    std::vector<Canvas*> kept(order.begin(), order.end());
    Canvas::RootCanvasesInDrawOrder(t.runtime(), kept);
    EXPECT_EQ(kept, (std::vector<Canvas*>{canvas, &alsoDefault, &front})) << "a kept list is refilled, not added to";
}

TEST_F(CanvasTest, EnablingACanvasBringsTheInterfaceSystems) {
    // The test adds neither system itself; the canvas made by the fixture has to have brought
    // both.
    EXPECT_NE(t.runtime().GetSystem<EventSystem>(), nullptr);
    EXPECT_NE(t.runtime().GetSystem<UiSystem>(), nullptr);
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
