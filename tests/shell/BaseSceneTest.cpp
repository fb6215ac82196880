// The popup framework: popups opened by resource path over their own dimming panels, stacked, and
// closed with the panel's fade and the popup's closing animation, all in real time.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/AlertPopup.h"
#include "shell/BaseScene.h"
#include "shell/Popup.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Engine::Ref;
using Testing::TestRuntime;

// Sixteen frames a second: the panel fade's steps (0.0625 / 0.2 = 0.3125) are exact in floats.
constexpr float kFrame = 1.0f / 16.0f;

// Points to the journal of the running test. The popups are built by prefab functions that know
// nothing of the fixture, so they reach the journal through this pointer; it is null outside a
// test, and the popup checks for that.
std::vector<std::string>* gJournal = nullptr;

// A popup with no behaviour of its own except that it notes its creation, which lets a test
// compare that moment with the callbacks. The base OnCreate runs first, so the entry is written
// after the popup's own set-up.
class JournalPopup : public Popup {
public:
    void OnCreate() override {
        Popup::OnCreate();
        if (gJournal) gJournal->push_back("create");
    }
};

// Builds a controller with empty clips, since only the state names and lengths matter here: 0.2 s
// for Open and 0.3 s for Close.
std::shared_ptr<const Engine::AnimatorController> CloseAnimation() {
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->AddState("Open", std::make_shared<Engine::AnimationClip>("Open", 0.2f));
    controller->AddState("Close", std::make_shared<Engine::AnimationClip>("Close", 0.3f));
    return controller;
}

// Sets up a canvas with a director and two templates that differ in one thing: Animated has an
// animator with a closing state, Plain has none. The same tests can thus cover closing with and
// without an animation.
class BaseSceneTest : public ::testing::Test {
protected:
    BaseSceneTest() : t(kFrame) {
        gJournal = &journal;
        auto& resources = t.runtime().resources();
        resources.Register("Popups/Animated", Engine::Prefab("Animated", [](GameObject& root) {
                               root.AddComponent<JournalPopup>();
                               auto& animator = root.AddComponent<Engine::Animator>();
                               // The animator must run on unscaled time, because popups are closed
                               // here while the time scale is 0; on game time the closing
                               // animation would never advance.
                               animator.SetUpdateMode(Engine::AnimatorUpdateMode::Unscaled);
                               animator.SetController(CloseAnimation());
                           }));
        resources.Register("Popups/Plain",
                           Engine::Prefab("Plain", [](GameObject& root) { root.AddComponent<JournalPopup>(); }));
        GameObject& canvasObject = t.CreateObject("Canvas");
        canvas = &canvasObject.AddComponent<Engine::Canvas>();
        director = &canvasObject.AddComponent<BaseScene>();
        director->canvas = canvas;
    }
    // The journal is a member and dies with the fixture, so the global pointer is cleared first.
    ~BaseSceneTest() override { gJournal = nullptr; }

    // Opens a popup and runs until it is on the stack.
    JournalPopup* Open(const std::string& path, std::function<void(JournalPopup*)> onOpened = {}) {
        // The old size is remembered, so the helper also works when other popups are open already:
        // it waits for growth and not for a stack that is merely not empty.
        const std::size_t before = director->currentPopups.size();
        director->OpenPopup<JournalPopup>(path, std::move(onOpened), true, 0.0f);
        // The wait is limited to ten frames. If the popup has not come by then, the helper returns
        // null and the caller's assertion fails instead of the test hanging.
        t.StepUntil([&] { return director->currentPopups.size() > before; }, 10);
        if (director->currentPopups.size() <= before) return nullptr;
        return director->currentPopups.back()->GetComponent<JournalPopup>();
    }
    // Gives null when the panel object is already destroyed, while an index beyond the open panels
    // makes at() throw.
    Engine::Image* PanelImage(std::size_t index) {
        GameObject* panel = director->currentPanels.at(index).get();
        return panel ? panel->GetComponent<Engine::Image>() : nullptr;
    }

    TestRuntime t;
    std::vector<std::string> journal;
    Engine::Canvas* canvas = nullptr;
    BaseScene* director = nullptr;
};

TEST_F(BaseSceneTest, PopupOpensOnTheCanvasAboveItsOwnDimmingPanel) {
    JournalPopup* popup = Open("Popups/Plain");
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(director->currentPanels.size(), 1u);
    GameObject* panel = director->currentPanels[0].get();
    ASSERT_NE(panel, nullptr);

    EXPECT_EQ(panel->name(), "Panel");
    EXPECT_EQ(panel->transform().parent(), &canvas->transform());
    EXPECT_EQ(popup->transform().parent(), &canvas->transform());
    // Siblings on a canvas are drawn in index order, so the lower index puts the panel behind the
    // popup it belongs to.
    EXPECT_LT(panel->transform().GetSiblingIndex(), popup->transform().GetSiblingIndex());
    const auto& rect = *panel->GetComponent<Engine::RectTransform>();
    // Anchors from (0, 0) to (1, 1) stretch the panel over the whole canvas, whatever its size.
    EXPECT_EQ(rect.anchorMin(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect.anchorMax(), glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(rect.pivot(), glm::vec2(0.5f, 0.5f));
    const glm::vec4 color = PanelImage(0)->color();
    EXPECT_EQ(glm::vec3(color), glm::vec3(0.0f));
    EXPECT_EQ(popup->parentScene.get(), director);
}

TEST_F(BaseSceneTest, PanelFadeInStopsJustShortOfItsTargetInRealTime) {
    // With game time stopped, the fade can only advance on real time.
    t.time().SetTimeScale(0.0f);
    ASSERT_NE(Open("Popups/Plain"), nullptr);
    t.StepSeconds(1.0f);
    // The fade writes a0 + (target - a0) * t for t = 0, 0.3125, 0.625, 0.9375 and ends at t = 1.25.
    EXPECT_FLOAT_EQ(PanelImage(0)->color().a, BaseScene::kPanelAlpha * 0.9375f);
}

TEST_F(BaseSceneTest, TwoPopupsOpenedInOneFrameEachGetAPanelAndStackInOrder) {
    // Both requests are made before any frame runs, so the second must not reuse or overwrite the
    // pending panel of the first.
    director->OpenPopup<JournalPopup>("Popups/Plain", {}, true, 0.0f);
    director->OpenPopup<JournalPopup>("Popups/Animated", {}, true, 0.0f);
    t.StepUntil([&] { return director->currentPopups.size() == 2; }, 10);
    ASSERT_EQ(director->currentPopups.size(), 2u);
    ASSERT_EQ(director->currentPanels.size(), 2u);
    EXPECT_EQ(director->currentPopups[0]->name(), "Plain(Clone)");
    EXPECT_EQ(director->currentPopups[1]->name(), "Animated(Clone)");
    // Drawn panel, popup, panel, popup: the later popup and its panel lie over the first.
    std::vector<int> order;
    for (std::size_t i = 0; i < 2; ++i) {
        order.push_back(director->currentPanels[i]->transform().GetSiblingIndex());
        order.push_back(director->currentPopups[i]->transform().GetSiblingIndex());
    }
    // The four sibling indices were collected as panel 0, popup 0, panel 1, popup 1, so a sorted
    // list means that each popup lies over its panel and the second pair lies over the first.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(BaseSceneTest, DelayedPopupAppearsAfterItsRealSecondsWhileTheGameIsFrozen) {
    t.time().SetTimeScale(0.0f);
    director->OpenPopup<JournalPopup>("Popups/Plain", {}, true, 2.0f);
    // This is 30 frames of 0.0625 s, still short of the 2 s delay. The four frames below bring the
    // total to 2.125 s. The panel must wait as well, or the screen would be dimmed with nothing on
    // it.
    t.StepSeconds(1.875f);
    EXPECT_TRUE(director->currentPopups.empty());
    EXPECT_TRUE(director->currentPanels.empty());
    t.StepSeconds(0.25f);
    EXPECT_EQ(director->currentPopups.size(), 1u);
}

TEST_F(BaseSceneTest, OpenCallbackGetsTheComponentBeforeThePopupsFirstFrame) {
    JournalPopup* given = nullptr;
    director->OpenPopup<JournalPopup>(
        "Popups/Plain",
        [&](JournalPopup* popup) {
            given = popup;
            journal.push_back("opened");
            // The handler is added inside the callback and must still run, which holds only if the
            // callback comes before the popup announces that it is open.
            if (popup) popup->onOpen.push_back([this] { journal.push_back("onOpen"); });
        },
        true, 0.0f);
    t.StepUntil([&] { return journal.size() == 3; }, 10);
    // The order is the contract for callers: the component exists and is set up, then the caller
    // may configure it, and only then does the popup open.
    EXPECT_EQ(journal, (std::vector<std::string>{"create", "opened", "onOpen"}));
    ASSERT_EQ(director->currentPopups.size(), 1u);
    EXPECT_EQ(given, director->currentPopups[0]->GetComponent<JournalPopup>());

    // Starts as a non-null value that is never dereferenced, so finding null afterwards proves
    // that the callback delivered it.
    AlertPopup* wrongType = reinterpret_cast<AlertPopup*>(1);
    bool called = false;
    // The template carries a JournalPopup and no AlertPopup. The callback is still made, with
    // null, so callers have to check the pointer they are given.
    director->OpenPopup<AlertPopup>(
        "Popups/Plain",
        [&](AlertPopup* popup) {
            called = true;
            wrongType = popup;
        },
        true, 0.0f);
    t.StepUntil([&] { return called; }, 10);
    EXPECT_TRUE(called);
    EXPECT_EQ(wrongType, nullptr);
}

TEST_F(BaseSceneTest, ClosingFadesThePanelAtOnceAndRemovesThePopupAfterItsAnimation) {
    struct Case {
        const char* path;
        bool animated;
    };
    for (const Case& c : {Case{"Popups/Animated", true}, Case{"Popups/Plain", false}}) {
        SCOPED_TRACE(c.path);
        t.time().SetTimeScale(0.0f);
        JournalPopup* popup = Open(c.path);
        ASSERT_NE(popup, nullptr);
        // Half a second lets the panel's fade-in finish, so the alpha stored below is a settled
        // value to compare with.
        t.StepSeconds(0.5f);
        // A Ref turns false once its object is destroyed, so these can be tested after the popup
        // and the panel are gone. They are taken before Close, which empties the director's lists.
        Ref<GameObject> popupObject(&popup->gameObject());
        Ref<GameObject> panel = director->currentPanels.back();
        const float shown = PanelImage(0)->color().a;

        popup->Close();
        // The entries go within the Close call, while the objects live on for their fade and
        // animation; the stack therefore counts open popups and not those still on the way out.
        EXPECT_TRUE(director->currentPopups.empty());
        EXPECT_TRUE(director->currentPanels.empty());
        t.Step();
        ASSERT_TRUE(panel);
        EXPECT_LT(panel->GetComponent<Engine::Image>()->color().a, shown);
        if (c.animated) {
            EXPECT_TRUE(popupObject);
            EXPECT_TRUE(popup->animator->IsInState("Close"));
            // With the frame stepped above, 0.4375 s have passed since Close and the popup is
            // still there, although its closing clip lasts 0.3 s. After the next 0.125 s, at
            // 0.5625 s, it is gone. The plain popup skips this block and must have vanished after
            // the first frame.
            t.StepSeconds(0.375f);
            EXPECT_TRUE(popupObject) << "the popup stays for its closing animation";
            t.StepSeconds(0.125f);
        }
        EXPECT_FALSE(popupObject);
        t.StepSeconds(0.25f);
        EXPECT_FALSE(panel) << "the faded panel is removed";
    }
}

TEST_F(BaseSceneTest, ClosePopupRemovesTheMostRecentEntryWhoeverAsks) {
    JournalPopup* first = Open("Popups/Plain");
    JournalPopup* second = Open("Popups/Plain");
    ASSERT_TRUE(first && second);
    // The director is asked directly and is not told which popup is meant, so it takes the last
    // entry of both lists.
    director->ClosePopup();
    ASSERT_EQ(director->currentPopups.size(), 1u);
    EXPECT_EQ(director->currentPopups[0].get(), &first->gameObject());
    EXPECT_EQ(director->currentPanels.size(), 1u);
}

TEST_F(BaseSceneTest, ClosingAPopupBelowAnotherRemovesOnlyItsOwnEntryAndPanel) {
    JournalPopup* lower = Open("Popups/Plain");
    JournalPopup* upper = Open("Popups/Plain");
    ASSERT_TRUE(lower && upper);
    // The panels are held by Ref before the close, because removing entry 0 moves the upper panel
    // to index 0.
    Ref<GameObject> lowerPanel = director->currentPanels[0];
    Ref<GameObject> upperPanel = director->currentPanels[1];

    lower->Close();
    ASSERT_EQ(director->currentPopups.size(), 1u);
    EXPECT_EQ(director->currentPopups[0].get(), &upper->gameObject());
    ASSERT_EQ(director->currentPanels.size(), 1u);
    EXPECT_EQ(director->currentPanels[0], upperPanel);
    // Time for the fade-out: the lower panel is destroyed at its end, and the upper one must not
    // be taken along.
    t.StepSeconds(0.5f);
    EXPECT_FALSE(lowerPanel);
    EXPECT_TRUE(upperPanel) << "the upper popup keeps its dimming panel";

    // The upper popup now sits at index 0 although it was opened as the second, so its entry has
    // to be found by the popup and not by a remembered position.
    upper->Close();
    EXPECT_TRUE(director->currentPopups.empty());
    EXPECT_TRUE(director->currentPanels.empty());
}

TEST_F(BaseSceneTest, ASecondCloseOfTheSamePopupLeavesTheOthersAlone) {
    JournalPopup* lower = Open("Popups/Plain");
    JournalPopup* upper = Open("Popups/Animated");
    ASSERT_TRUE(lower && upper);
    int closes = 0;
    upper->onClose.push_back([&] { ++closes; });
    upper->Close();
    // The animated popup still exists at this point, so the second call reaches a popup already
    // closing. If it went through to the director, the lower popup's entry would be removed in its
    // place.
    upper->Close();
    EXPECT_EQ(closes, 1);
    ASSERT_EQ(director->currentPopups.size(), 1u);
    EXPECT_EQ(director->currentPopups[0].get(), &lower->gameObject());
}

TEST_F(BaseSceneTest, TemplateThatCannotBeMadeLeavesNoPopupAndNoPanel) {
    // This template is found but throws while it is being built, whereas the path Popups/Nowhere
    // is not registered at all. Both failures must end the same way and leave their reason in the
    // log.
    t.runtime().resources().Register("Popups/Broken", Engine::Prefab("Broken", [](GameObject&) {
                                         throw std::runtime_error("broken template");
                                     }));
    struct Case {
        const char* path;
        const char* logged;
    };
    for (const Case& c : {Case{"Popups/Nowhere", "Popups/Nowhere"}, Case{"Popups/Broken", "broken template"}}) {
        SCOPED_TRACE(c.path);
        director->OpenPopup<JournalPopup>(c.path, {}, true, 0.0f);
        t.Step(5);
        EXPECT_TRUE(director->currentPopups.empty());
        EXPECT_TRUE(director->currentPanels.empty());
        EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, c.logged));
        // The canvas children are searched as well as the lists, because a panel could have been
        // created without being entered in them.
        for (Engine::Transform* child : canvas->transform().children())
            EXPECT_NE(child->gameObject().name(), "Panel") << "no dimming panel is left blocking the screen";
    }
}

TEST_F(BaseSceneTest, PopupWhoseSetUpFailsIsClosedAgainWithItsPanel) {
    JournalPopup* made = nullptr;
    Ref<GameObject> popupObject;  // taken at once: the failed popup may already be gone afterwards
    // Here the popup is built successfully and the caller's own callback throws, so there is
    // already a popup and a panel to take back.
    director->OpenPopup<JournalPopup>(
        "Popups/Plain",
        [&](JournalPopup* popup) {
            made = popup;
            // The Ref is set before the throw, so the test can later see whether the object itself
            // was destroyed.
            popupObject = Ref<GameObject>(&popup->gameObject());
            throw std::invalid_argument("bad set-up");
        },
        true, 0.0f);
    t.StepUntil([&] { return made != nullptr; }, 10);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(director->currentPopups.empty());
    EXPECT_TRUE(director->currentPanels.empty());
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "bad set-up"));
    // The failed popup and its panel get half a second to finish closing before the test demands
    // that they are gone.
    t.StepSeconds(0.5f);
    EXPECT_FALSE(popupObject);
    for (Engine::Transform* child : canvas->transform().children())
        EXPECT_NE(child->gameObject().name(), "Panel") << "no dimming panel is left blocking the screen";
}

TEST_F(BaseSceneTest, CloseCurrentPopupClosesTheTopOneAndWarnsWhenNoneIsOpen) {
    // With an empty stack the call must be harmless: it logs a warning and has nothing to remove.
    director->CloseCurrentPopup();
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Warning, "no popup is open"));

    JournalPopup* popup = Open("Popups/Plain");
    ASSERT_NE(popup, nullptr);
    director->CloseCurrentPopup();
    // No frame has run since the close, so the popup object is still there to be asked.
    EXPECT_TRUE(popup->closing());
    EXPECT_TRUE(director->currentPopups.empty());
}

}  // namespace
}  // namespace Tamberlo
