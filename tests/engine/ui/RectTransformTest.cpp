/*
 * Checks how a rect transform turns anchors, pivot, position and size delta into a rect about its
 * own pivot and into corners on the canvas. The first tests compare hand-worked layouts on the
 * fixture's 1920 x 1080 canvas, followed by the sizing, scale and rotation calls that build on
 * them. The later tests read a rect, change something it depends on and read it again, with no
 * frame stepped in between, so a change has to show at the next read.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/ui/UiFixture.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

using RectTransformTest = UiFixture;

// Allows 0.001 per component, since layouts pass through float products and rotations. The label
// is what tells the rows of a table apart in a failure, because they share the same source lines.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One layout with its result in two spaces. The expected rect is measured from the pivot, so its
// min is -pivot * size: 200 x 100 with a centred pivot starts at (-100, -50). The corners are
// canvas points with y running up.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedRect;             // own space
    glm::vec2 expectedBottomLeft;  // canvas space
    glm::vec2 expectedTopRight;    // canvas space
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectInsideTheCanvas) {
    // Where the two anchors coincide, the pivot lands on the anchor plus the anchored position.
    // For the pedal that is (1920, 0) + (-160, 160) = (1760, 160), and half of 140 to either side
    // gives 1690..1830 by 90..230. Where the anchors are apart, the size delta is added to the
    // span between them: the band is 1920 - 100 = 1820 wide, yet 80 high because its vertical
    // anchors are equal.
    const LayoutCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {-100, -50, 200, 100},
         {860, 490},
         {1060, 590}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {200, 100},
         {0, 0, 200, 100},
         {10, 20},
         {210, 120}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-160, -200},
         {200, 100},
         {-200, -100, 200, 100},
         {1560, 780},
         {1760, 880}},
        {"pedal at the bottom right",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {-160, 160},
         {140, 140},
         {-70, -70, 140, 140},
         {1690, 90},
         {1830, 230}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-960, -540, 1920, 1080},
         {0, 0},
         {1920, 1080}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -20},
         {-940, -530, 1880, 1060},
         {20, 10},
         {1900, 1070}},
        {"horizontal band",
         {0, 0.5f},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 30},
         {-100, 80},
         {-910, -40, 1820, 80},
         {50, 530},
         {1870, 610}},
        {"top-left pivot",
         {0, 1},
         {0, 1},
         {0, 1},
         {0, 0},
         {300, 50},
         {0, -50, 300, 50},
         {0, 1030},
         {300, 1080}},
    };
    for (const LayoutCase& c : cases) {
        // Objects of earlier rows stay under the canvas. Siblings take no part in each other's
        // layout, so the rows need no clearing between them.
        GameObject& go = t.CreateObject(c.name);
        go.transform().SetParent(&canvas->transform(), false);
        RectTransform& rt = RectTransform::Of(go);
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.anchoredPosition);
        rt.SetSizeDelta(c.sizeDelta);

        const Rect r = rt.rect();
        ExpectNear(r.min(), c.expectedRect.min(), std::string(c.name) + " rect min");
        ExpectNear(r.size(), c.expectedRect.size(), std::string(c.name) + " rect size");
        // The corners run clockwise from the bottom-left. With no rotation the two mixed corners
        // follow from the other two, which is why a row stores just a pair.
        const auto corners = rt.GetWorldCorners();
        ExpectNear(corners[0], c.expectedBottomLeft, std::string(c.name) + " bottom-left");
        ExpectNear(corners[1], {c.expectedBottomLeft.x, c.expectedTopRight.y},
                   std::string(c.name) + " top-left");
        ExpectNear(corners[2], c.expectedTopRight, std::string(c.name) + " top-right");
        ExpectNear(corners[3], {c.expectedTopRight.x, c.expectedBottomLeft.y},
                   std::string(c.name) + " bottom-right");
    }
}

TEST_F(RectTransformTest, NestedStretchFollowsTheParentRect) {
    GameObject& panel = Box(canvas->gameObject(), "Panel", 100, 200, 400, 300);
    GameObject& inner = t.CreateObject("Inner");
    inner.transform().SetParent(&panel.transform(), false);
    RectTransform& rt = RectTransform::Of(inner);
    rt.Stretch();
    // Offsets are distances from the anchored corners, so a positive min and a negative max both
    // shrink the rect. The panel covers 100..500 by 200..500, which puts the child's corners at
    // (100 + 10, 200 + 20) and (500 - 30, 500 - 40).
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});

    const auto corners = rt.GetWorldCorners();
    ExpectNear(corners[0], {110, 220}, "bottom-left");
    ExpectNear(corners[2], {470, 460}, "top-right");
    ExpectNear(rt.offsetMin(), {10, 20}, "offsetMin reads back");
    ExpectNear(rt.offsetMax(), {-30, -40}, "offsetMax reads back");

    // The parent grows: the stretched child keeps its margins.
    RectTransform::Of(panel).SetSizeDelta({600, 300});
    // The panel's pivot is its bottom-left, so the extra width moves its right edge from 500 to
    // 700 and the child's to 700 - 30 = 670. The top stays at 460.
    ExpectNear(rt.GetWorldCorners()[2], {670, 460}, "top-right after the parent grew");
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax;
        float expectedSizeDeltaX;
    };
    // The size delta has to absorb the difference between the wanted size and the anchor span. A
    // quarter span of 1920 is 480, so a width of 500 leaves a delta of 20, while full stretch
    // leaves -1420.
    const Case cases[] = {
        {"fixed anchors", {0.5f, 0.5f}, {0.5f, 0.5f}, 500.0f},
        {"stretched anchors", {0, 0}, {1, 1}, 500.0f - 1920.0f},
        {"quarter span", {0.25f, 0}, {0.5f, 1}, 500.0f - 480.0f},
    };
    for (const Case& c : cases) {
        GameObject& go = t.CreateObject(c.name);
        go.transform().SetParent(&canvas->transform(), false);
        RectTransform& rt = RectTransform::Of(go);
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        // The two axes are set one after the other and checked afterwards, so the vertical call
        // must leave the width of 500 alone.
        rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 500.0f);
        rt.SetSizeWithCurrentAnchors(RectAxis::Vertical, 70.0f);
        EXPECT_NEAR(rt.rect().width, 500.0f, 1e-3f) << c.name;
        EXPECT_NEAR(rt.rect().height, 70.0f, 1e-3f) << c.name;
        EXPECT_NEAR(rt.sizeDelta().x, c.expectedSizeDeltaX, 1e-3f) << c.name;
        EXPECT_EQ(rt.anchorMin(), c.anchorMin) << c.name;
        EXPECT_EQ(rt.anchorMax(), c.anchorMax) << c.name;
    }
}

TEST_F(RectTransformTest, TransformScaleRotationAndOffsetActAboutThePivot) {
    GameObject& go = t.CreateObject("Element");
    go.transform().SetParent(&canvas->transform(), false);
    RectTransform& rt = RectTransform::Of(go);
    // Anchors and pivot are left as created. The expected corners put the pivot at the canvas
    // centre, (960, 540), with the rect reaching 100 sideways and 50 up and down.
    rt.SetSizeDelta({200, 100});

    // Doubling about the pivot makes the reach 200 by 100, hence 960 - 200 = 760 and 540 - 100 =
    // 440.
    go.transform().SetLocalScale({2, 2, 1});
    ExpectNear(rt.GetWorldCorners()[0], {760, 440}, "scaled bottom-left");
    ExpectNear(rt.GetWorldCorners()[2], {1160, 640}, "scaled top-right");

    go.transform().SetLocalScale({1, 1, 1});
    // A quarter turn anticlockwise takes (x, y) to (-y, x), so the corner at (-100, -50) goes to
    // (50, -100), canvas (1010, 440). Corner 0 stays the element's own bottom-left, although it
    // now lies at the lower right on the canvas.
    go.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    ExpectNear(rt.GetWorldCorners()[0], {1010, 440}, "turned bottom-left");
    // Both points are 80 from the pivot. An unturned rect would give the opposite answer for each,
    // so the pair proves that the test honours the rotation.
    EXPECT_TRUE(rt.ContainsCanvasPoint({960, 620})) << "the turned rect reaches 100 up";
    EXPECT_FALSE(rt.ContainsCanvasPoint({1040, 540})) << "and only 50 sideways";

    // The quaternion constructor takes w first, so this is the identity. It undoes the turn and
    // lets the next checks see the offset alone.
    go.transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The local position is added to the anchored place instead of replacing it: 860 + 5 and 490 +
    // 6.
    go.transform().SetLocalPosition({5, 6, 0});
    ExpectNear(rt.GetWorldCorners()[0], {865, 496}, "offset bottom-left");
    ExpectNear(rt.CanvasToLocal({965, 546}), {0, 0}, "the pivot maps back to the origin");

    // A zero scale has no inverse, so a canvas point cannot be mapped back into the element. The
    // point tested is the pivot, the one place the collapsed element still occupies.
    go.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rt.ContainsCanvasPoint({965, 546})) << "a collapsed element contains nothing";
}

TEST_F(RectTransformTest, AnElementOutsideAnyRectLaysOutAgainstAnEmptyParent) {
    GameObject& loose = t.CreateObject("Loose");
    RectTransform& rt = RectTransform::Of(loose);
    // With no parent rect the anchors span nothing, so stretching gives a size of zero.
    rt.Stretch();
    EXPECT_EQ(rt.rect().size(), glm::vec2(0.0f));
    EXPECT_EQ(rt.canvas(), nullptr);
    EXPECT_EQ(&RectTransform::Of(loose), &rt) << "Of returns the existing component";
}


// The rect is kept between reads; every change it hangs on must show in the next read.
TEST_F(RectTransformTest, AKeptRectFollowsEveryChangeItDependsOn) {
    struct Case {
        const char* name;
        std::function<void(RectTransform& panel, RectTransform& inner, GameObject& other)> change;
        glm::vec2 expectedSize;
    };
    // The starting size is 400 x 300 less margins of 40 and 60, so 360 x 240. In the last row the
    // panel's anchors move apart and its width becomes 1920 + 400 = 2320, leaving 2280 for the
    // child; its vertical anchors stay equal, so the height does not change.
    const Case cases[] = {
        {"the parent's size", [](RectTransform& panel, RectTransform&, GameObject&) { panel.SetSizeDelta({600, 300}); },
         {560, 240}},
        {"the own offsets", [](RectTransform&, RectTransform& inner, GameObject&) { inner.SetOffsetMax({0, 0}); },
         {390, 280}},
        {"a new parent", [](RectTransform&, RectTransform& inner, GameObject& other) {
             // Passing false keeps the layout values instead of the place on the canvas, so the
             // same margins now apply to 200 x 100.
             inner.transform().SetParent(&other.transform(), false);
         },
         {160, 40}},
        {"the parent's anchors", [](RectTransform& panel, RectTransform&, GameObject&) {
             panel.SetAnchorMin({0, 0});
             panel.SetAnchorMax({1, 0});
         },
         {2280, 240}},
    };
    for (const Case& c : cases) {
        GameObject& panel = Box(canvas->gameObject(), "Panel", 100, 200, 400, 300);
        GameObject& other = Box(canvas->gameObject(), "Other", 0, 0, 200, 100);
        GameObject& inner = t.CreateObject("Inner");
        inner.transform().SetParent(&panel.transform(), false);
        RectTransform& rt = RectTransform::Of(inner);
        rt.Stretch();
        rt.SetOffsetMin({10, 20});
        rt.SetOffsetMax({-30, -40});
        // This read fills the kept rect. Without it the second read would compute from scratch,
        // and a change that failed to reach the kept value would go unnoticed.
        ExpectNear(rt.rect().size(), {360, 240}, std::string(c.name) + ": before");
        c.change(RectTransform::Of(panel), rt, other);
        ExpectNear(rt.rect().size(), c.expectedSize, c.name);
        t.runtime().DestroyImmediate(panel);
        t.runtime().DestroyImmediate(other);
    }
}

// What the rect hangs on besides rect fields: the parent's rect transform and a canvas on the
// object, both of which come and go with components rather than with the object's own fields.
TEST_F(RectTransformTest, AKeptRectFollowsTheComponentsItHangsOn) {
    struct Case {
        const char* name;
        std::function<void(GameObject& holder, GameObject& inner)> change;
        glm::vec2 expectedSize;
    };
    // Without a parent rect the size is just the delta, 40 x 40. A root canvas takes the screen's
    // size and ignores the delta; below another canvas it is laid out as an element again, 1920 +
    // 40 by 1080 + 40.
    const Case cases[] = {
        {"the parent gains a rect transform",
         [](GameObject& holder, GameObject&) { RectTransform::Of(holder).SetSizeDelta({400, 300}); },
         {440, 340}},
        {"a root canvas on the object itself", [](GameObject&, GameObject& inner) { inner.AddComponent<Canvas>(); },
         {1920, 1080}},
        {"a canvas above a canvas on the object",
         [](GameObject& holder, GameObject& inner) {
             // The order matters: the inner canvas is a root until the holder gains one, so the
             // second call has to demote it.
             inner.AddComponent<Canvas>();
             holder.AddComponent<Canvas>();
         },
         {1960, 1120}},
        {"an unrelated component on the object", [](GameObject&, GameObject& inner) { inner.AddComponent<Image>(); },
         {40, 40}},
    };
    for (const Case& c : cases) {
        GameObject& holder = t.CreateObject("Holder");
        GameObject& inner = t.CreateObject("Inner");
        inner.transform().SetParent(&holder.transform(), false);
        RectTransform& rt = RectTransform::Of(inner);
        rt.Stretch();
        rt.SetSizeDelta({40, 40});
        ExpectNear(rt.rect().size(), {40, 40}, std::string(c.name) + ": before, against an empty parent");
        c.change(holder, inner);
        ExpectNear(rt.rect().size(), c.expectedSize, c.name);
        t.runtime().DestroyImmediate(holder);
    }
}

TEST_F(RectTransformTest, AKeptRectFollowsItsParentsRectTransformAndCanvasGoing) {
    GameObject& holder = Box(canvas->gameObject(), "Holder", 0, 0, 400, 300);
    GameObject& inner = t.CreateObject("Inner");
    inner.transform().SetParent(&holder.transform(), false);
    RectTransform& rt = RectTransform::Of(inner);
    rt.Stretch();
    Canvas& own = inner.AddComponent<Canvas>();
    ExpectNear(rt.rect().size(), {400, 300}, "a canvas under a canvas is an element");

    t.runtime().Destroy(holder.AddComponent<Image>());
    ExpectNear(rt.rect().size(), {400, 300}, "a component of the parent going");

    // Detaching leaves no canvas above Inner, so its own takes the screen's size. The holder keeps
    // its 400 x 300, which shows again once that canvas stops counting.
    holder.transform().SetParent(nullptr, false);
    ExpectNear(rt.rect().size(), {1920, 1080}, "the object's canvas becomes a root canvas");
    // No frame runs before the next read, so the canvas must stop counting as soon as its
    // destruction is requested.
    t.runtime().Destroy(own);
    ExpectNear(rt.rect().size(), {400, 300}, "a canvas being destroyed no longer counts");
    t.runtime().DestroyImmediate(*holder.GetComponent<RectTransform>());
    ExpectNear(rt.rect().size(), {0, 0}, "the parent's rect transform removed");
}

TEST_F(RectTransformTest, AKeptCanvasRectFollowsTheScreen) {
    GameObject& full = t.CreateObject("Full");
    full.transform().SetParent(&canvas->transform(), false);
    RectTransform& rt = RectTransform::Of(full);
    rt.Stretch();
    ExpectNear(rt.rect().size(), {1920, 1080}, "reference screen");
    canvas->SetScreenSize({2880, 1080});
    ExpectNear(rt.rect().size(), {2880, 1080}, "a wider screen gives the canvas its spare width");
    // Matching the height gives a scale of 2160 / 1080 = 2, so 1920 pixels across are 960 canvas
    // units.
    canvas->SetScaleMode(CanvasScaleMode::MatchHeight);
    canvas->SetScreenSize({1920, 2160});
    ExpectNear(rt.rect().size(), {960, 1080}, "matching the height");
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
