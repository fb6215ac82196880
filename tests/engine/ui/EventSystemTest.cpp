/*
 * Drives pointer input through the event system, from the hit test to press, click, drag and
 * release, and checks who hears what. A typical test builds elements on the fixture's canvas,
 * feeds input with Down, MoveTo and Up, then calls Step before it looks at the outcome. Outcomes
 * are read from button state, from click counters and from the shared journal, where recorders
 * leave "Name:Event" entries in order of delivery. Loops that build elements for each case destroy
 * them at the end of the round, because a leftover would take the next round's touches.
 */
#include "engine/ui/EventSystem.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IPointerHandler.h"
#include "engine/ui/Label.h"
#include "engine/ui/SnapScrollView.h"
#include "engine/ui/UiFixture.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct EventSystemTest : UiFixture {
    EventSystem& events() { return EventSystem::Of(t.runtime()); }
    std::string HitName(glm::vec2 px) {
        // Raycast gives null when nothing is hit. Turning that into "none" lets a table hold plain
        // names and makes a failed comparison print both of them.
        GameObject* hit = events().Raycast(px);
        return hit ? hit->name() : "none";
    }
};

TEST_F(EventSystemTest, RaycastFindsTheTopmostLiveTouchTarget) {
    struct Case {
        const char* name;
        // Runs after the three standard images exist and before the raycast, so each case states
        // just its difference from the common scene.
        std::function<void(EventSystemTest&, GameObject& front, GameObject& child)> change;
        const char* expected;
    };
    // Back and Front overlap at (150, 150); Front's Child covers that point too.
    const Case cases[] = {
        {"a child lies over its parent, later siblings over earlier ones", [](auto&, auto&, auto&) {},
         "Child"},
        {"a graphic that is no touch target is passed through",
         [](auto&, auto&, GameObject& child) { child.GetComponent<Image>()->SetRaycastTarget(false); },
         "Front"},
        {"an inactive subtree is skipped", [](auto&, GameObject& front, auto&) { front.SetActive(false); },
         "Back"},
        {"a disabled image is skipped",
         [](auto&, GameObject& front, GameObject& child) {
             // Disabling Front's image does not touch its subtree, so Child would still be hit at
             // this point. It is switched off as well to leave Back as the next candidate.
             front.GetComponent<Image>()->SetEnabled(false);
             child.SetActive(false);
         },
         "Back"},
        {"a group that does not block raycasts lets touches through",
         [](auto&, GameObject& front, auto&) { front.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); },
         "Back"},
        {"a group at alpha 0 cannot be hit",
         [](auto&, GameObject& front, auto&) { front.AddComponent<CanvasGroup>().SetAlpha(0.0f); }, "Back"},
        {"a disabled group counts for nothing",
         [](auto&, GameObject& front, auto&) {
             // Blocking is turned off first and the group disabled afterwards. If a disabled group
             // still counted, Front's subtree would let the touch through and Back would be found
             // instead of Child.
             auto& group = front.AddComponent<CanvasGroup>();
             group.SetBlocksRaycasts(false);
             group.SetEnabled(false);
         },
         "Child"},
        {"a label is no touch target by default",
         [](EventSystemTest& f, GameObject& front, auto&) {
             // The caption spans 120 to 220 on both axes and comes after Child among Front's
             // children, so it covers the tested point and would win if labels were touch targets.
             f.Box(front, "Caption", 0, 0, 100, 100).AddComponent<Label>();
         },
         "Child"},
        {"a canvas with a higher sorting order lies in front",
         [](EventSystemTest& f, auto&, auto&) {
             Canvas& over = f.t.Spawn<Canvas>("Overlay");
             over.SetSortingOrder(1);
             f.ImageBox(over.gameObject(), "Popup", 0, 0, 400, 400);
         },
         "Popup"},
        {"a canvas with a lower sorting order lies behind",
         [](EventSystemTest& f, auto&, auto&) {
             // This canvas is created after the fixture's canvas, which at an equal order would
             // put it in front, as the last case shows. The order of -1 is what sends it behind.
             Canvas& under = f.t.Spawn<Canvas>("Underlay");
             under.SetSortingOrder(-1);
             f.ImageBox(under.gameObject(), "Backdrop", 0, 0, 400, 400);
         },
         "Child"},
        {"an equal sorting order puts the later canvas in front",
         [](EventSystemTest& f, auto&, auto&) {
             Canvas& later = f.t.Spawn<Canvas>("Later");
             f.ImageBox(later.gameObject(), "LaterImage", 0, 0, 400, 400);
         },
         "LaterImage"},
    };
    for (const Case& c : cases) {
        EventSystemTest& f = *this;
        GameObject& root = Box(canvas->gameObject(), "Root", 0, 0, 1920, 1080);
        ImageBox(root, "Back", 100, 100, 100, 100);
        // Positions are relative to the parent: Front starts at 120, and Child at 120 + 20 = 140
        // and ends at 160. The point 150 therefore lies in Back (100 to 200), Front (120 to 220)
        // and Child.
        Image& front = ImageBox(root, "Front", 120, 120, 100, 100);
        Image& child = ImageBox(front.gameObject(), "Child", 20, 20, 20, 20);
        c.change(f, front.gameObject(), child.gameObject());
        EXPECT_EQ(HitName(Px(150, 150)), c.expected) << c.name;
        // Root covers this point but carries no image, so a bare rectangle must not count as a
        // hit. The 400 x 400 images on the extra canvases do not reach it either.
        EXPECT_EQ(HitName(Px(1500, 900)), "none") << c.name;
        // Destroying Root removes the standard images, but the extra canvases are not below it.
        // They are looked up by name and destroyed separately, or an overlay from one case would
        // decide the next.
        t.runtime().DestroyImmediate(root);
        for (const char* extra : {"Overlay", "Underlay", "Later"})
            if (GameObject* go = t.runtime().Find(extra))
                t.runtime().DestroyImmediate(*go);
    }
}

TEST_F(EventSystemTest, TwoFingersHoldTwoPedalsIndependently) {
    Button& back =
        ImageBox(canvas->gameObject(), "BackPedal", 100, 100, 140, 140).gameObject().AddComponent<Button>();
    Button& front =
        ImageBox(canvas->gameObject(), "FrontPedal", 1600, 100, 140, 140).gameObject().AddComponent<Button>();
    Record(back.gameObject());
    Record(front.gameObject());

    // Both presses land in the middle of a 140-unit pedal: 100 + 70 = 170 and 1600 + 70 = 1670.
    // The frame between them makes the second finger arrive while the first is already held.
    Down(0, Px(170, 170));
    Step();
    Down(1, Px(1670, 170));
    Step();
    EXPECT_TRUE(back.isPressed());
    EXPECT_TRUE(front.isPressed());
    EXPECT_EQ(events().pressedObject(0), &back.gameObject());
    EXPECT_EQ(events().pressedObject(1), &front.gameObject());

    Up(0, Px(170, 170));
    Step();
    EXPECT_FALSE(back.isPressed());
    EXPECT_TRUE(front.isPressed()) << "lifting one finger must not release the other pedal";
    // Further frames without any input must not end the hold: finger 1 is still down although
    // finger 0 has gone.
    Step(5);
    EXPECT_TRUE(front.isPressed());
    // The click follows the release of the same pedal, and nothing from FrontPedal comes after its
    // down because its finger has not been lifted.
    EXPECT_THAT(journal, ElementsAre("BackPedal:Down", "FrontPedal:Down", "BackPedal:Up", "BackPedal:Click"));

    Up(1, Px(1670, 170));
    Step();
    EXPECT_FALSE(front.isPressed());
    // A pointer's record must go once it is lifted, otherwise finished touches would pile up.
    EXPECT_EQ(events().trackedPointerCount(), 0);
}

// Compares the press and the release by the button they lead to, not by the exact object hit.
// Moving between the icon and the background therefore still clicks, while leaving the button does
// not.
TEST_F(EventSystemTest, ClickNeedsTheReleaseOverTheSameElement) {
    struct Case {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        int expectedClicks;
    };
    // OK is a button with an Icon child; Cancel is another button.
    const Case cases[] = {
        {"released where it went down", Px(210, 210), Px(210, 210), 1},
        {"pressed on the icon, released on the button's background", Px(310, 310), Px(210, 210), 1},
        {"pressed on the background, released on the icon", Px(210, 210), Px(310, 310), 1},
        {"slid off onto another button", Px(210, 210), Px(810, 210), 0},
        {"slid off onto nothing", Px(210, 210), Px(1500, 900), 0},
        {"pressed outside, released on the button", Px(1500, 900), Px(210, 210), 0},
    };
    for (const Case& c : cases) {
        journal.clear();
        int okClicks = 0;
        int cancelClicks = 0;
        Image& okImage = ImageBox(canvas->gameObject(), "OK", 200, 200, 400, 200);
        Button& ok = okImage.gameObject().AddComponent<Button>();
        ok.onClick.push_back([&okClicks] { ++okClicks; });
        // The icon covers 300 to 350 on both axes inside OK, which spans 200 to 600 across and 200
        // to 400 up. So 310 hits the icon and 210 the button's own background.
        ImageBox(okImage.gameObject(), "Icon", 100, 100, 50, 50);
        Button& cancel =
            ImageBox(canvas->gameObject(), "Cancel", 800, 200, 400, 200).gameObject().AddComponent<Button>();
        cancel.onClick.push_back([&cancelClicks] { ++cancelClicks; });

        Down(0, c.press);
        Step();
        Up(0, c.release);
        Step();
        EXPECT_EQ(okClicks, c.expectedClicks) << c.name;
        // Holds in every case, including the one that lets go over Cancel: a release alone does
        // not click a button that was never pressed.
        EXPECT_EQ(cancelClicks, 0) << c.name;
        EXPECT_FALSE(ok.isPressed()) << c.name
                                     << ": the release always reaches the element that took the down";
        // The callbacks hold references to counters that live for one round, so the buttons have
        // to go before the round ends.
        t.runtime().DestroyImmediate(okImage.gameObject());
        t.runtime().DestroyImmediate(cancel.gameObject());
    }
}

TEST_F(EventSystemTest, HooksReachEveryBehaviourOnTheHitObjectAndBubbleToTheButton) {
    Image& buttonImage = ImageBox(canvas->gameObject(), "Button", 200, 200, 400, 200);
    int clicks = 0;
    buttonImage.gameObject().AddComponent<Button>().onClick.push_back([&clicks] { ++clicks; });
    Record(buttonImage.gameObject());
    Image& icon = ImageBox(buttonImage.gameObject(), "Icon", 10, 10, 50, 50);
    // Two recorders on one object show that delivery does not stop at the first behaviour. Each
    // event is expected twice from Icon and once from the button's own recorder.
    Record(icon.gameObject());
    Record(icon.gameObject());

    Down(0, Px(220, 220));
    // Down and up are both fed in before a single Step, so a tap shorter than a frame must still
    // give the full sequence of down, up and click.
    Up(0, Px(220, 220));
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_THAT(journal, ElementsAre("Icon:Down", "Icon:Down", "Button:Down", "Icon:Up", "Icon:Up",
                                     "Button:Up", "Icon:Click", "Icon:Click", "Button:Click"));
}

// The counterpart of the bubbling test: neither object has a Button here, only recorders. Panel
// lies under the same point and is Picture's parent, yet it stays silent.
TEST_F(EventSystemTest, WithoutADeclaredHandlerOnlyTheHitObjectHearsTheEvent) {
    GameObject& panel = ImageBox(canvas->gameObject(), "Panel", 0, 0, 1000, 1000).gameObject();
    Record(panel);
    Record(ImageBox(panel, "Picture", 100, 100, 100, 100).gameObject());
    Down(0, Px(150, 150));
    Up(0, Px(150, 150));
    Step();
    EXPECT_THAT(journal, ElementsAre("Picture:Down", "Picture:Up", "Picture:Click"));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdFromThePressPoint) {
    GameObject& handle = ImageBox(canvas->gameObject(), "Handle", 0, 0, 800, 800).gameObject();
    PointerRecorder& recorder = Record(handle);
    // The distances below are chosen for the default threshold, so the test stops here if another
    // value is in force.
    ASSERT_FLOAT_EQ(events().dragThreshold(), EventSystem::kDefaultDragThreshold);

    Down(0, Px(100, 100));
    Step();
    // Moves to 104 and then 108, one frame each. The next move to 112 is again just 4 px, so what
    // starts the drag is the distance of 12 px from the press point, not the size of one step.
    for (int i = 1; i <= 2; ++i) {
        MoveTo(0, Px(100.0f + 4.0f * static_cast<float>(i), 100));
        Step();
    }
    EXPECT_THAT(journal, ElementsAre("Handle:Down")) << "8 px of travel is no drag";
    MoveTo(0, Px(112, 100));
    Step();
    EXPECT_THAT(journal, ElementsAre("Handle:Down", "Handle:BeginDrag", "Handle:Drag"));
    // The delta is measured from the previous position, 112 - 108 = 4, and not from the press
    // point, although the latter decides when the drag begins.
    EXPECT_FLOAT_EQ(recorder.lastDrag.delta.x, 4.0f);
    EXPECT_TRUE(recorder.lastDrag.dragging);
    Step();
    EXPECT_EQ(journal.size(), 3u) << "a pointer that does not move sends no drag";
    Up(0, Px(112, 100));
    Step();
    // With no scroll view above it, the handle still gets its click after a drag, and EndDrag
    // comes last.
    EXPECT_THAT(journal, ElementsAre("Handle:Down", "Handle:BeginDrag", "Handle:Drag", "Handle:Up",
                                     "Handle:Click", "Handle:EndDrag"));
}

TEST_F(EventSystemTest, ADragTakenByTheScrollViewCancelsTheItemsClick) {
    GameObject& view = Box(canvas->gameObject(), "View", 0, 0, 1920, 600);
    view.AddComponent<Image>();
    view.AddComponent<SnapScrollView>();
    GameObject& content = Box(view, "Content", 0, 0, 1920, 600);
    view.GetComponent<SnapScrollView>()->SetContent(&RectTransform::Of(content));
    Image& itemImage = ImageBox(content, "Item", 100, 100, 300, 300);
    int clicks = 0;
    itemImage.gameObject().AddComponent<Button>().onClick.push_back([&clicks] { ++clicks; });
    Record(itemImage.gameObject());

    Down(0, Px(200, 200));
    Step();
    // One jump of 60 px is well past the threshold, so BeginDrag and Drag are both due in the same
    // frame.
    MoveTo(0, Px(260, 200));
    Step();
    Up(0, Px(260, 200));
    Step();
    EXPECT_EQ(clicks, 0) << "scrolling past a button does not press it";
    // The item's recorder keeps hearing the drag and the release. What the scroll view takes away
    // is the click alone, which is missing between Up and EndDrag.
    EXPECT_THAT(journal, ElementsAre("Item:Down", "Item:BeginDrag", "Item:Drag", "Item:Up", "Item:EndDrag"));
    EXPECT_FALSE(itemImage.GetComponent<Button>()->isPressed());

    Step(60);  // the view snaps the item to its centre
    // The item began with its centre at 100 + 150 = 250 and has been moved since, so the tap
    // position is worked out afresh. Corners 0 and 2 are opposite, and their average is the
    // centre, expected at 1920 / 2 = 960.
    const auto corners = RectTransform::Of(itemImage.gameObject()).GetWorldCorners();
    const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
    EXPECT_NEAR(centre.x, 960.0f, 0.5f);
    Down(0, Px(centre.x, centre.y));
    Up(0, Px(centre.x, centre.y));
    Step();
    EXPECT_EQ(clicks, 1) << "a tap without a drag still clicks";
}

TEST_F(EventSystemTest, NonInteractableButtonsIgnoreTaps) {
    struct Case {
        const char* name;
        bool buttonInteractable;
        bool groupInteractable;
        int expectedClicks;
    };
    const Case cases[] = {
        {"both allow", true, true, 1},
        {"the button refuses", false, true, 0},
        {"a group above refuses", true, false, 0},
    };
    for (const Case& c : cases) {
        GameObject& popup = Box(canvas->gameObject(), "Popup", 0, 0, 1000, 1000);
        // The group sits on the parent, so its refusal has to reach the button below it. A click
        // needs the consent of both.
        popup.AddComponent<CanvasGroup>().SetInteractable(c.groupInteractable);
        Button& button = ImageBox(popup, "Play", 100, 100, 200, 200).gameObject().AddComponent<Button>();
        button.SetInteractable(c.buttonInteractable);
        int clicks = 0;
        button.onClick.push_back([&clicks] { ++clicks; });
        Down(0, Px(150, 150));
        Step();
        // A refusing button must not even look pressed while the finger is down, so this is
        // checked before the release.
        EXPECT_EQ(button.isPressed(), c.expectedClicks == 1) << c.name;
        Up(0, Px(150, 150));
        Step();
        EXPECT_EQ(clicks, c.expectedClicks) << c.name;
        t.runtime().DestroyImmediate(popup);
    }
}

TEST_F(EventSystemTest, AFailingClickCallbackIsLoggedAndTheOthersStillRun) {
    Button& button =
        ImageBox(canvas->gameObject(), "Faulty", 0, 0, 200, 200).gameObject().AddComponent<Button>();
    int after = 0;
    // The throwing callback is registered first on purpose: in the other order the counter would
    // reach 1 even if the exception ended the round of callbacks.
    button.onClick.push_back([] { throw std::runtime_error("boom"); });
    button.onClick.push_back([&after] { ++after; });
    // Uses the mouse pointer's id where the other tests use finger ids, so the mouse is shown to
    // click as well.
    Down(Input::kMousePointerId, Px(50, 50));
    Up(Input::kMousePointerId, Px(50, 50));
    Step();
    EXPECT_EQ(after, 1);
    // The log entry has to name the button's object as well as the exception text, so that the
    // faulty callback can be traced.
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "'Faulty': boom"));
}

TEST_F(EventSystemTest, AnElementDestroyedWhileHeldGetsNoHooksAndNothingBreaks) {
    GameObject& doomed = ImageBox(canvas->gameObject(), "Doomed", 0, 0, 200, 200).gameObject();
    Record(doomed);
    Down(0, Px(50, 50));
    Step();
    // The object disappears between two frames while the pointer still holds it. The following
    // move of 100 px would begin a drag and the release would send an up, if the system still used
    // the old target.
    t.runtime().DestroyImmediate(doomed);
    MoveTo(0, Px(150, 50));
    Step();
    Up(0, Px(150, 50));
    Step();
    EXPECT_THAT(journal, ElementsAre("Doomed:Down"));
    // The pointer itself must still be followed to its release and then dropped, even though its
    // target is gone.
    EXPECT_EQ(events().trackedPointerCount(), 0);
}

TEST_F(EventSystemTest, PointersAreHitTestedOnTheScaledCanvas) {
    input.SetScreenSize({1280, 720});
    GameObject& pedal = ImageBox(canvas->gameObject(), "Pedal", 300, 300, 150, 150).gameObject();
    // Here the screen is 1280 wide against 1920 canvas units, a scale of 2/3, so 300 to 450 units
    // become 200 to 300 px. Pointer y runs downwards: 720 - 300 = 420 and 720 - 200 = 520.
    Record(pedal);
    // The pedal spans 200..300 px across and 420..520 px down on the smaller screen.
    Down(0, {199, 470});
    // Pixel 250 lies inside the scaled pedal but would miss an unscaled one starting at 300. Pixel
    // 199 is one short of the left edge and must miss.
    Down(1, {250, 470});
    Step();
    EXPECT_THAT(journal, ElementsAre("Pedal:Down"));
    EXPECT_EQ(events().pressedObject(0), nullptr);
}

/// Notes the screen size of some canvases in OnUpdate: what the event system laid them out for
/// at the start of the frame (the interface system lays them out for the render target later).
class ScreenSizeProbe : public Behaviour {
public:
    // Plain pointers that the probe does not own: a watched canvas has to stay alive as long as
    // frames run.
    std::vector<Canvas*> watched;
    std::vector<glm::ivec2> seen;
    void OnUpdate() override {
        // Emptied every frame, so the list describes the latest update only and its indices match
        // those of the watched list.
        seen.clear();
        for (const Canvas* canvas : watched) seen.push_back(canvas->screenSize());
    }
};

TEST_F(EventSystemTest, EveryLiveRootCanvasIsLaidOutForTheScreenAfterAnyChange) {
    // The screen size is handed out again only when something changed: each change must count.
    Canvas& side = t.Spawn<Canvas>("Side");
    GameObject& holder = t.CreateObject("Holder");
    // Nested starts as a canvas without a canvas above it and becomes nested when Holder gets its
    // own canvas afterwards. It is not watched until a later case makes it a root.
    Canvas& nested = t.CreateObject("Nested").AddComponent<Canvas>();
    nested.transform().SetParent(&holder.transform(), false);
    holder.AddComponent<Canvas>();
    auto& probe = t.Spawn<ScreenSizeProbe>("Probe");
    probe.watched = {canvas, &side};
    // The render target follows the window too, so nothing but the event system changes a layout.
    const auto screen = [&](glm::ivec2 size) {
        input.SetScreenSize(size);
        RenderSystem::Of(t.runtime()).headlessBackend().SetTargetSize(size);
    };
    screen({1920, 1080});
    // Settles the first layout, so that the case without a change really starts from an unchanged
    // state.
    Step();
    struct Change {
        const char* name;
        std::function<void()> apply;
        glm::ivec2 screen;
    };
    const Change changes[] = {
        {"nothing", [] {}, {1920, 1080}},
        {"a new screen size", [&] { screen({1280, 720}); }, {1280, 720}},
        {"the same size for several frames", [&] { Step(3); }, {1280, 720}},
        {"a canvas enabled again after the screen changed while it was off",
         [&] {
             // The size changes and a frame passes while the canvas is off. When it is enabled
             // again the screen size is the same as in the frame before, so the enabling itself
             // must bring the new layout.
             side.SetEnabled(false);
             Step();
             screen({800, 600});
             Step();
             side.SetEnabled(true);
         },
         {800, 600}},
        {"a canvas added", [&] { probe.watched.push_back(&t.Spawn<Canvas>("Late")); }, {800, 600}},
        {"a nested canvas made a root",
         [&] {
             // Neither the screen size nor the set of canvases changes here, just the parent, and
             // that has to be enough to trigger a layout.
             nested.transform().SetParent(nullptr, false);
             probe.watched.push_back(&nested);
         },
         {800, 600}},
    };
    // The cases build on one another: screen size and watched canvases carry over, so their order
    // matters and each expected size is the last one set.
    for (const Change& change : changes) {
        change.apply();
        Step();
        // Stops the test if the probe did not run or missed a canvas, since the loop below goes by
        // the number of sizes seen.
        ASSERT_EQ(probe.seen.size(), probe.watched.size()) << change.name;
        for (std::size_t i = 0; i < probe.seen.size(); ++i)
            EXPECT_EQ(probe.seen[i], change.screen) << change.name << ", canvas " << i;
    }
}

TEST_F(EventSystemTest, AReleaseOfEverythingOnFocusLossReleasesHeldButtons) {
    Button& a = ImageBox(canvas->gameObject(), "A", 0, 0, 200, 200).gameObject().AddComponent<Button>();
    Button& b = ImageBox(canvas->gameObject(), "B", 400, 0, 200, 200).gameObject().AddComponent<Button>();
    Down(0, Px(50, 50));
    Down(1, Px(450, 50));
    Step();
    // No Up is sent for either finger. This one call must end both holds in the next frame, or the
    // buttons would stay pressed.
    input.ReleaseAll();
    Step();
    EXPECT_FALSE(a.isPressed());
    EXPECT_FALSE(b.isPressed());
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
