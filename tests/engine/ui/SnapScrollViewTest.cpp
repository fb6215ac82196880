/*
 * Drives a snapping scroll view with selection calls and simulated finger swipes, then checks
 * where its content comes to rest and which element it reports. Frames are stepped so that input,
 * gliding and snapping can run. A callback collects the announced indices in a list on the
 * fixture, which the tests with several cases clear before each one. The remaining test raycasts
 * to see whether clipped content can be touched.
 */
#include "engine/ui/SnapScrollView.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFixture.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

using ::testing::ElementsAre;

constexpr int kElements = 5;

/// A 600 x 200 view centred on the canvas; element i is 200 wide and centred in the view when the
/// content sits at x = -300 i.
struct SnapScrollViewTest : UiFixture {
    SnapScrollView* view = nullptr;
    GameObject* content = nullptr;
    std::vector<int> snapped;

    // The view's bottom-left is at (660, 440), which puts its centre at (960, 540), where swipes
    // start. That holds when the parent's own corner is at the canvas origin, as with the holders
    // and stretched roots used here. The callback must be in place before frames run, or early
    // announcements would be lost.
    void Build(GameObject& parent, int elements) {
        GameObject& viewObject = Box(parent, "View", 660, 440, 600, 200);
        viewObject.AddComponent<Image>();
        view = &viewObject.AddComponent<SnapScrollView>();
        content = &Box(viewObject, "Content", 0, 0, 600, 200);
        view->SetContent(&RectTransform::Of(*content));
        view->onSnapped.push_back([this](int index) { snapped.push_back(index); });
        AddElements(elements);
    }
    // Element i covers 200 + 300 i to 400 + 300 i, so its centre is 300 + 300 i, half the view's
    // width beyond its resting offset. Names restart at E0 on each call.
    void AddElements(int count) {
        for (int i = 0; i < count; ++i)
            ImageBox(*content, "E" + std::to_string(i), 200.0f + 300.0f * static_cast<float>(i), 0, 200, 200);
    }
    /// A finger goes down on the view's centre, moves by dx in steps of stepPx a frame, waits
    /// stillFrames and lifts (when stillFrames is 0, the lift comes with the last step).
    void Swipe(float dx, float stepPx, int stillFrames) {
        glm::vec2 at = Px(960, 540);
        Down(0, at);
        Step();
        const int steps = static_cast<int>(std::abs(dx) / stepPx);
        for (int i = 0; i < steps; ++i) {
            at.x += dx > 0 ? stepPx : -stepPx;
            // Leaves the loop with the position already advanced but not sent as a move, so the
            // lift itself carries the last step. A swipe of -240 in steps of 60 sends three moves
            // and lifts at the fourth position.
            if (stillFrames == 0 && i == steps - 1)
                break;
            MoveTo(0, at);
            Step();
        }
        // The finger rests here without moving, which lets the speed of the drag die away before
        // the lift.
        Step(stillFrames);
        Up(0, at);
        Step();
    }
};

TEST_F(SnapScrollViewTest, SelectedIndexGivenAtCreationCentresThatElement) {
    const Prefab episodes("Episodes", [this](GameObject& root) {
        RectTransform::Of(root).Stretch();
        Build(root, kElements);
        view->SetSelectedIndex(2, true);
    });
    t.runtime().Instantiate(episodes, &canvas->transform());
    // Checked before any frame is stepped: the immediate jump must already have placed element 2
    // at -300 * 2.
    EXPECT_NEAR(view->contentPosition(), -600.0f, 1e-3f);
    EXPECT_EQ(view->selectedIndex(), 2);
    Step();
    EXPECT_NEAR(view->contentPosition(), -600.0f, 1e-3f);
    EXPECT_THAT(snapped, ElementsAre(2)) << "the jump is announced once";
    Step(10);
    EXPECT_THAT(snapped, ElementsAre(2));
}

TEST_F(SnapScrollViewTest, SelectedIndexGivenBeforeTheElementsExistIsAppliedWhenTheyDo) {
    Build(canvas->gameObject(), 0);
    // There is nothing to select yet, so the view has to remember the index until elements appear.
    view->SetSelectedIndex(3, true);
    AddElements(kElements);
    Step();
    EXPECT_NEAR(view->contentPosition(), -900.0f, 1e-3f);
    // A layout pass moves the elements after the jump: the view follows them.
    for (const Transform* element : content->transform().children())
        RectTransform::Of(element->gameObject())
            .SetAnchoredPosition(RectTransform::Of(element->gameObject()).anchoredPosition() +
                                 glm::vec2(100, 0));
    EXPECT_TRUE(snapped.empty()) << "nothing is announced while the layout may still move";
    Step();
    // Each element moved right by 100, so the content has to sit 100 further left to keep element
    // 3 centred.
    EXPECT_NEAR(view->contentPosition(), -1000.0f, 1e-3f);
    Step();
    EXPECT_THAT(snapped, ElementsAre(3));
}

TEST_F(SnapScrollViewTest, AnIndexOutsideTheElementsIsClampedWithAWarning) {
    Build(canvas->gameObject(), kElements);
    // Five elements allow 0..4. An index too high becomes the last one and an index too low the
    // first.
    view->SetSelectedIndex(9, true);
    EXPECT_EQ(view->selectedIndex(), 4);
    EXPECT_TRUE(t.log().Contains(LogLevel::Warning, "element index 9 is outside 0..4"));
    view->SetSelectedIndex(-3, true);
    EXPECT_EQ(view->selectedIndex(), 0);
    Step();
    EXPECT_NEAR(view->contentPosition(), 0.0f, 1e-3f);
}

TEST_F(SnapScrollViewTest, ReleaseSnapsToTheElementNearestTheCentre) {
    struct Case {
        float dx;
        int expected;
    };
    // The resting places are 0, -300, -600, -900 and -1200. A drag of -100 is 100 from the first
    // and 200 from the second, so it falls back; -160 is only 140 from the second, so it moves on.
    // The 200 and -2000 rows drag beyond the two ends and must settle on the end elements.
    const Case cases[] = {{-100, 0}, {-160, 1}, {-460, 2}, {200, 0}, {-2000, 4}};
    for (const Case& c : cases) {
        view = nullptr;
        snapped.clear();
        GameObject& holder = Box(canvas->gameObject(), "Holder", 0, 0, 1920, 1080);
        Build(holder, kElements);
        Step();
        Swipe(c.dx, 20.0f, 2);
        EXPECT_FALSE(view->isDragging());
        // The target is chosen at the lift, so the index is already right while the content is
        // still on its way.
        EXPECT_EQ(view->selectedIndex(), c.expected) << "dx " << c.dx;
        Step(60);
        EXPECT_NEAR(view->contentPosition(), -300.0f * static_cast<float>(c.expected), 1e-3f)
            << "dx " << c.dx;
        EXPECT_FALSE(view->isSnapping());
        // Stops the test when nothing was announced, because back() on an empty vector is
        // undefined. Only the last entry is compared, so earlier announcements are allowed.
        ASSERT_FALSE(snapped.empty()) << "dx " << c.dx;
        EXPECT_EQ(snapped.back(), c.expected) << "dx " << c.dx;
        t.runtime().DestroyImmediate(holder);
    }
}

TEST_F(SnapScrollViewTest, AFlickGlidesOnBeforeSnapping) {
    struct Case {
        bool inertia;
        int stillFrames;
        int expected;
    };
    const Case cases[] = {
        {true, 0, 4},   // about 3600 units/s: the glide runs past the last element
        {false, 0, 1},  // without inertia the content stops where the finger left it
        {true, 3, 1},   // a finger that stopped before lifting throws nothing
    };
    for (const Case& c : cases) {
        snapped.clear();
        GameObject& holder = Box(canvas->gameObject(), "Holder", 0, 0, 1920, 1080);
        Build(holder, kElements);
        view->SetInertia(c.inertia);
        Step();
        // The finger covers 240 units in four steps. Without a glide that is 60 short of element 1
        // and 240 from element 0, so element 1 is nearest.
        Swipe(-240.0f, 60.0f, c.stillFrames);
        Step(90);
        EXPECT_EQ(view->selectedIndex(), c.expected)
            << "inertia " << c.inertia << ", still " << c.stillFrames;
        EXPECT_NEAR(view->contentPosition(), -300.0f * static_cast<float>(c.expected), 1e-3f);
        t.runtime().DestroyImmediate(holder);
    }
}

TEST_F(SnapScrollViewTest, AnimatedSelectionSnapsOnRealTimeWhilePaused) {
    Build(canvas->gameObject(), kElements);
    Step();
    // Scaled time stands still from here on, so the snap can only progress if it runs on unscaled
    // time.
    t.time().SetTimeScale(0.0f);
    view->SetSelectedIndex(3);
    Step();
    EXPECT_TRUE(view->isSnapping());
    // After one frame the content must be strictly between start and target, which rules out both
    // a stalled snap and an instant jump.
    EXPECT_LT(view->contentPosition(), 0.0f);
    EXPECT_GT(view->contentPosition(), -900.0f);
    Step(120);
    EXPECT_FALSE(view->isSnapping());
    EXPECT_NEAR(view->contentPosition(), -900.0f, 1e-3f);
    EXPECT_THAT(snapped, ElementsAre(3));
}

TEST_F(SnapScrollViewTest, ContentOutsideTheViewCannotBeTouched) {
    Build(canvas->gameObject(), kElements);
    EventSystem& events = EventSystem::Of(t.runtime());
    // E1 spans 1160..1360 across; the view ends at 1260.
    GameObject* inside = events.Raycast(Px(1200, 540));
    GameObject* outside = events.Raycast(Px(1300, 540));
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->name(), "E1");
    EXPECT_EQ(outside, nullptr);
    // The same point hits E1 once clipping is off, so the earlier miss came from the clip and not
    // from the layout.
    view->SetClipsContent(false);
    outside = events.Raycast(Px(1300, 540));
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->name(), "E1");
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
