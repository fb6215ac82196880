/*
 * Checks where a vertical layout group puts its children and when it decides to lay out again.
 * SetUp builds one panel whose children differ in size, pivot, anchors and active flag, and the
 * tests compare world corners with positions worked out by hand. Placement is tested by calling
 * ApplyLayout directly. The other tests go through Step, so that the group itself has to notice a
 * change, and some of them compare layoutPasses before and after to tell a real layout from a
 * skipped one. The last test uses a group outside the fixture's canvas.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/UiFixture.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

/// A 400 x 600 panel at (100, 100) with padding left 10, right 20, top 30, bottom 40 and spacing
/// 15, holding children of 100 x 100, 200 x 50, an inactive one, and 150 x 80.
struct VerticalLayoutGroupTest : UiFixture {
    VerticalLayoutGroup* layout = nullptr;
    std::vector<RectTransform*> shown;

    void SetUp() override {
        UiFixture::SetUp();
        GameObject& panel = Box(canvas->gameObject(), "Panel", 100, 100, 400, 600);
        layout = &panel.AddComponent<VerticalLayoutGroup>();
        layout->SetPadding({10, 20, 30, 40});
        layout->SetSpacing(15);

        GameObject& first = Box(panel, "First", 0, 0, 100, 100);
        // A centred pivot makes the group allow for the pivot when it places this child, since the
        // tests compare corners and not anchored positions.
        RectTransform::Of(first).SetPivot({0.5f, 0.5f});
        GameObject& second = Box(panel, "Second", 0, 0, 0, 0);
        RectTransform& band = RectTransform::Of(second);
        band.SetAnchorMin({0.0f, 0.5f});
        band.SetAnchorMax({1.0f, 0.5f});
        // The anchors stretch this child across the panel, so its width is 400 - 200 = 200. Its
        // anchors share one height, so the 50 is its plain height.
        band.SetSizeDelta({-200, 50});
        Box(panel, "Hidden", 0, 0, 50, 50).SetActive(false);
        GameObject& third = Box(panel, "Third", 0, 0, 150, 80);
        // Hidden is left out, so the indices 0 to 2 skip it, although it stands between Second and
        // Third among the panel's children.
        shown = {&RectTransform::Of(first), &band, &RectTransform::Of(third)};
    }
};

TEST_F(VerticalLayoutGroupTest, StacksActiveChildrenWithSpacingInsideThePadding) {
    struct Case {
        TextAnchor alignment;
        bool controlWidth;
        glm::vec2 bottomLeft[3];
        float width[3];
    };
    // The padding leaves x from 110 to 480 and y from 140 to 670. The stack is 100 + 50 + 80 plus
    // two gaps of 15, 260 high. UpperLeft puts the first bottom at 670 - 100 = 570. MiddleCenter
    // halves the spare 530 - 260 = 270, so the first top is 670 - 135 = 535 and its bottom 435.
    // LowerRight ends the stack at y = 140. The controlled case comes last because it widens the
    // children to 370, while the rows before it expect their own widths.
    const Case cases[] = {
        {TextAnchor::UpperLeft, false, {{110, 570}, {110, 505}, {110, 410}}, {100, 200, 150}},
        {TextAnchor::MiddleCenter, false, {{245, 435}, {195, 370}, {220, 275}}, {100, 200, 150}},
        {TextAnchor::LowerRight, false, {{380, 300}, {280, 235}, {330, 140}}, {100, 200, 150}},
        {TextAnchor::UpperLeft, true, {{110, 570}, {110, 505}, {110, 410}}, {370, 370, 370}},
    };
    for (const Case& c : cases) {
        layout->SetChildAlignment(c.alignment);
        layout->SetChildControlWidth(c.controlWidth);
        // The second pass starts from the rects the first one wrote, so it shows that a layout
        // applied to its own result moves nothing.
        for (int pass = 0; pass < 2; ++pass) {
            layout->ApplyLayout();
            for (int i = 0; i < 3; ++i) {
                // Corner 0 is the bottom left and corner 2 the top right, so their difference in x
                // is the width.
                const auto corners = shown[static_cast<std::size_t>(i)]->GetWorldCorners();
                const std::string what = std::string(ToString(c.alignment)) +
                                         (c.controlWidth ? " controlled" : "") + " child " +
                                         std::to_string(i) + " pass " + std::to_string(pass);
                EXPECT_NEAR(corners[0].x, c.bottomLeft[i].x, 1e-3f) << what;
                EXPECT_NEAR(corners[0].y, c.bottomLeft[i].y, 1e-3f) << what;
                EXPECT_NEAR(corners[2].x - corners[0].x, c.width[i], 1e-3f) << what;
            }
        }
    }
}

TEST_F(VerticalLayoutGroupTest, LayoutFollowsChildrenShownLaterOnTheNextFrame) {
    Transform* hidden = canvas->transform().Find("Panel/Hidden");
    ASSERT_NE(hidden, nullptr);
    hidden->gameObject().SetActive(true);
    Step();
    // Hidden (50 high) now sits between Second and Third.
    const auto third = shown[2]->GetWorldCorners();
    // 490 is Third's top without Hidden. Hidden's height of 50 and one more gap of 15 push it down
    // by 65.
    EXPECT_NEAR(third[2].y, 490.0f - 65.0f, 1e-3f);
}


TEST_F(VerticalLayoutGroupTest, AnUnchangedLayoutIsLeftAloneAndAnyChangeRedoesIt) {
    Step();
    // The panel's top is at 700 and the top padding is 30, so this is 670.
    const float firstTop = shown[0]->GetWorldCorners()[2].y;
    struct Case {
        const char* name;
        std::function<void()> change;
        float expectedFirstTop;
    };
    // The rows run in order on one panel and their changes add up. The padding goes from 30 to 50,
    // which lowers the first child by 20. The panel then gains 100 at the top with that padding
    // still in place, hence + 80 and not + 100.
    const Case cases[] = {
        {"nothing changed", [] {}, firstTop},
        {"a child was moved by hand", [&] { shown[0]->SetAnchoredPosition({0, 0}); }, firstTop},
        {"the padding grew", [&] { layout->SetPadding({10, 20, 50, 40}); }, firstTop - 20.0f},
        {"the panel grew upwards", [&] {
             RectTransform& panel = RectTransform::Of(layout->gameObject());
             panel.SetSizeDelta(panel.sizeDelta() + glm::vec2(0, 100));
         },
         firstTop + 80.0f},
    };
    for (const Case& c : cases) {
        c.change();
        Step();
        EXPECT_NEAR(shown[0]->GetWorldCorners()[2].y, c.expectedFirstTop, 1e-3f) << c.name;
    }
}

// The group lays out again for what it reads (its settings, its rect, its children and their rects
// and active flags) and for nothing else, however often the runtime's hierarchy moves.
TEST_F(VerticalLayoutGroupTest, OnlyItsOwnInputsStartALayout) {
    Step();
    RectTransform& panel = RectTransform::Of(layout->gameObject());
    GameObject& elsewhere = Box(canvas->gameObject(), "Elsewhere", 0, 0, 10, 10);
    // Settles the scene with the new object in it, so that the passes counted below come from the
    // cases alone.
    Step();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool laidOut;
        float thirdTop;  // canvas units
    };
    // The effects carry over from row to row. Without First, Third rises by 100 + 15 to 605.
    // Twenty more units of Second lower it to 470, a panel 100 taller lifts it to 570, and ten
    // more units in each of two gaps give 550. Fourth comes after Third and leaves it there.
    // Destroying First then frees 100 + 25, which gives 675.
    const Case cases[] = {
        {"the hierarchy version alone", [&] { t.runtime().MarkHierarchyChanged(); }, false, 490},
        {"an object spawned and hidden elsewhere", [&] {
             Box(canvas->gameObject(), "Coin", 0, 0, 10, 10).SetActive(false);
         },
         false, 490},
        {"a rect changed elsewhere", [&] { RectTransform::Of(elsewhere).SetSizeDelta({30, 30}); }, false, 490},
        {"a component added to a child", [&] { shown[2]->gameObject().AddComponent<Image>(); }, false, 490},
        {"a child deactivated", [&] { shown[0]->gameObject().SetActive(false); }, true, 605},
        {"the child activated again", [&] { shown[0]->gameObject().SetActive(true); }, true, 490},
        {"a child's size", [&] { shown[1]->SetSizeDelta({200, 70}); }, true, 470},
        {"the group's own rect", [&] { panel.SetSizeDelta({400, 700}); }, true, 570},
        {"a child moved by hand", [&] { shown[2]->SetAnchoredPosition({0, 0}); }, true, 570},
        {"the spacing", [&] { layout->SetSpacing(25); }, true, 550},
        {"a child added", [&] { Box(layout->gameObject(), "Fourth", 0, 0, 10, 10); }, true, 550},
        {"a child destroyed", [&] { t.runtime().DestroyImmediate(shown[0]->gameObject()); }, true, 675},
    };
    for (const Case& c : cases) {
        // Both counters are read before the change, because they are compared as differences and
        // their absolute values mean nothing here.
        const std::uint64_t passes = layout->layoutPasses();
        const std::uint64_t version = t.runtime().hierarchyVersion();
        c.change();
        // A row that expects no layout proves something only if the hierarchy version really
        // moved. Otherwise a group that watched nothing but that version would pass too.
        if (!c.laidOut) {
            EXPECT_NE(t.runtime().hierarchyVersion(), version) << c.name << ": the hierarchy version moves";
        }
        Step();
        EXPECT_EQ(layout->layoutPasses() != passes, c.laidOut) << c.name;
        EXPECT_NEAR(shown[2]->GetWorldCorners()[2].y, c.thirdTop, 1e-3f) << c.name;
    }
}

// A child's size is taken as placed while its rect fields, its components and the group's rect
// stay; a canvas given to a child of a group outside any canvas spans the whole screen instead.
TEST_F(VerticalLayoutGroupTest, AChildThatBecomesARootCanvasIsLaidOutAgain) {
    GameObject& loose = t.CreateObject("Loose");
    RectTransform::Of(loose).SetSizeDelta({400, 600});
    auto& group = loose.AddComponent<VerticalLayoutGroup>();
    GameObject& item = Box(loose, "Item", 0, 0, 100, 40);
    Step();
    ASSERT_EQ(RectTransform::Of(item).rect().size(), glm::vec2(100, 40));

    const std::uint64_t passes = group.layoutPasses();
    item.AddComponent<Canvas>();
    Step();
    EXPECT_NE(group.layoutPasses(), passes);
    const glm::vec2 screen = RectTransform::Of(item).rect().size();
    EXPECT_GT(screen.x, 100.0f) << "the item is now the whole canvas";
    // The size written to the item must be the new canvas size and not the 100 x 40 it was created
    // with.
    EXPECT_EQ(RectTransform::Of(item).sizeDelta(), screen) << "and is placed at that size";

    // Settled: nothing changes, so nothing is laid out, however the hierarchy moves.
    Step();
    const std::uint64_t settled = group.layoutPasses();
    t.runtime().MarkHierarchyChanged();
    Step();
    EXPECT_EQ(group.layoutPasses(), settled);

    // A taller screen makes the item taller though neither its fields nor its components changed.
    input.SetScreenSize({1920, 1200});
    Step();
    EXPECT_NE(group.layoutPasses(), settled);
    EXPECT_EQ(RectTransform::Of(item).sizeDelta(), glm::vec2(1920, 1200));
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
