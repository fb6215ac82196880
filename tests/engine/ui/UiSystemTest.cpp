/*
 * Steps whole frames through the interface system and reads back the draws recorded by the
 * headless render backend, checking order, colour, alpha, pixel positions and clips. The records
 * describe the latest frame, so checks follow a step. Elements are recognised by vertex colour,
 * and the longer tests use a journal that turns red values back into names. Two small behaviours
 * help: one draws an immediate-mode overlay, the other changes the interface from inside a frame's
 * update.
 */
#include "engine/ui/UiSystem.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/SnapScrollView.h"
#include "engine/ui/UiFixture.h"

namespace Tamberlo::Engine::UiTesting {
namespace {

/// Draws a few overlay lines and counts its calls.
class Overlay : public Behaviour {
public:
    // The count goes up before the label is built, so the text of the third call reads "TIME: 3".
    // The box is issued before the label and therefore comes first in the command list.
    void OnGui(ImmediateGui& gui) override {
        ++calls;
        gui.Box({5, 5, 220, 80});
        GuiStyle red;
        red.fontSize = 28;
        red.textColor = {1, 0, 0, 1};
        gui.Label({10, 10, 100, 20}, "TIME: " + std::to_string(calls), red);
    }
    int calls = 0;
};

/// Runs a change to the interface in its update, once, on a chosen frame.
class FrameEdit : public Behaviour {
public:
    void OnUpdate() override {
        // The edit is swapped out for an empty function before it is called. It therefore runs
        // once, and a new edit assigned while it runs would be kept for a later update.
        if (edit) std::exchange(edit, nullptr)();
    }
    std::function<void()> edit;
};

struct UiSystemTest : UiFixture {
    RenderSystem& render = RenderSystem::Of(t.runtime());
    const std::vector<HeadlessRenderBackend::DrawRecord>& records() {
        return render.headlessBackend().records();
    }
    // The rect is the same for each element, so siblings cover one another and only the colour
    // tells their draws apart.
    Image& Coloured(GameObject& parent, const char* name, glm::vec4 color) {
        Image& image = ImageBox(parent, name, 100, 100, 300, 300);
        image.SetColor(color);
        return image;
    }
};

TEST_F(UiSystemTest, LiveBehavioursGetOnGuiEveryFrameAfterTheCanvases) {
    Overlay& live = t.Spawn<Overlay>("Stats");
    Overlay& disabled = t.Spawn<Overlay>("Off");
    disabled.SetEnabled(false);
    Overlay& hidden = t.Spawn<Overlay>("Hidden");
    // Disabling the component and deactivating its object are separate switches, and either one
    // must stop the calls.
    hidden.gameObject().SetActive(false);
    Coloured(canvas->gameObject(), "Panel", {0, 1, 0, 1});

    Step(3);
    EXPECT_EQ(live.calls, 3);
    EXPECT_EQ(disabled.calls, 0);
    EXPECT_EQ(hidden.calls, 0);

    const ImmediateGui& gui = UiSystem::Of(t.runtime()).gui();
    // Three frames issued six commands in all. Finding two shows that the list restarts each
    // frame, and the assertion guards the indexing below.
    ASSERT_EQ(gui.commands().size(), 2u) << "only this frame's commands are kept";
    EXPECT_EQ(gui.commands()[1].text, "TIME: 3");
    EXPECT_EQ(gui.commands()[1].rect, (Rect{10, 10, 100, 20}));
    EXPECT_EQ(gui.commands()[1].style.fontSize, 28);
    EXPECT_GT(gui.commands()[0].style.background.a, 0.0f) << "a box has a panel";

    // The canvas image first, then the overlay's box and its text.
    ASSERT_EQ(records().size(), 3u);
    EXPECT_EQ(records()[0].vertices[0].color, glm::vec4(0, 1, 0, 1));
    // The box keeps its corner at (5, 5), so overlay coordinates are used as pixels and not
    // flipped as canvas points are.
    EXPECT_EQ(records()[1].vertices[0].position, glm::vec2(5, 5));
    EXPECT_NE(records()[2].texture, 0u);
}

TEST_F(UiSystemTest, CanvasesDrawBackToFrontAndElementsInHierarchyOrder) {
    Canvas& back = t.Spawn<Canvas>("Back");
    back.SetSortingOrder(-1);
    Coloured(back.gameObject(), "Red", {1, 0, 0, 1});
    Image& green = Coloured(canvas->gameObject(), "Green", {0, 1, 0, 1});
    // Blue is a child of Green, so it draws after its parent but before White, the parent's next
    // sibling. The Back canvas was spawned after the fixture's canvas and still comes first
    // because of its lower sorting order.
    Coloured(green.gameObject(), "Blue", {0, 0, 1, 1});
    Coloured(canvas->gameObject(), "White", {1, 1, 1, 1});
    Step();
    std::vector<glm::vec4> order;
    for (const auto& record : records()) order.push_back(record.vertices.at(0).color);
    EXPECT_EQ(order, (std::vector<glm::vec4>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}}));
}

TEST_F(UiSystemTest, GroupAlphaMultipliesAndHiddenElementsAreNotDrawn) {
    struct Case {
        const char* name;
        float groupAlpha;
        bool active;
        bool imageEnabled;
        std::size_t expectedDraws;
        float expectedAlpha;
    };
    // The image's own alpha is 0.8, so a group at 0.5 gives 0.4. At a group alpha of 0 the element
    // is skipped altogether, which is why no draw is expected instead of one with zero alpha.
    const Case cases[] = {
        {"half faded group", 0.5f, true, true, 1, 0.4f},  {"opaque group", 1.0f, true, true, 1, 0.8f},
        {"transparent group", 0.0f, true, true, 0, 0.0f}, {"inactive object", 1.0f, false, true, 0, 0.0f},
        {"disabled image", 1.0f, true, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        GameObject& popup = Box(canvas->gameObject(), "Popup", 0, 0, 1920, 1080);
        popup.AddComponent<CanvasGroup>().SetAlpha(c.groupAlpha);
        Image& image = Coloured(popup, "Image", {1, 1, 1, 0.8f});
        image.gameObject().SetActive(c.active);
        image.SetEnabled(c.imageEnabled);
        Step();
        ASSERT_EQ(records().size(), c.expectedDraws) << c.name;
        if (c.expectedDraws) {
            for (const Vertex& v : records()[0].vertices)
                EXPECT_NEAR(v.color.a, c.expectedAlpha, 1e-6f) << c.name;
        }
        // The popup must go before the next row, or its image would add to that row's draw count.
        t.runtime().DestroyImmediate(popup);
    }
}

TEST_F(UiSystemTest, ElementsAreDrawnInScreenPixelsOfTheCurrentTarget) {
    // The target is two thirds of the canvas size, so x 300..450 becomes 200..300. Pixel y runs
    // down: the lower edge is 720 - 200 = 520 and the upper edge 720 - 300 = 420.
    render.headlessBackend().SetTargetSize({1280, 720});
    ImageBox(canvas->gameObject(), "Pedal", 300, 300, 150, 150);
    Step();
    ASSERT_EQ(records().size(), 1u);
    // Starts from an inverted, oversized box so that the first vertex sets both bounds. Comparing
    // bounds keeps the test independent of vertex order.
    glm::vec2 low(1e9f), high(-1e9f);
    for (const Vertex& v : records()[0].vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    EXPECT_NEAR(low.x, 200.0f, 1e-3f);
    EXPECT_NEAR(low.y, 420.0f, 1e-3f);
    EXPECT_NEAR(high.x, 300.0f, 1e-3f);
    EXPECT_NEAR(high.y, 520.0f, 1e-3f);
}

TEST_F(UiSystemTest, AScrollViewClipsItsContent) {
    GameObject& view = Box(canvas->gameObject(), "View", 100, 200, 600, 300);
    view.AddComponent<SnapScrollView>();
    Coloured(view, "Item", {1, 0, 0, 1});
    Coloured(canvas->gameObject(), "After", {0, 1, 0, 1});
    Step();
    ASSERT_EQ(records().size(), 2u);
    ASSERT_TRUE(records()[0].clip.has_value());
    // The clip is in pixels measured from the top. The view's top edge is at canvas y 200 + 300 =
    // 500, so the clip starts at 1080 - 500 = 580.
    EXPECT_EQ(*records()[0].clip, (PixelRect{100, 580, 600, 300}));
    EXPECT_FALSE(records()[1].clip.has_value()) << "the clip ends with the view's subtree";
}

// Each element is told apart by its red channel; the journal reads the frame's draws in order, with
// the clip each was drawn under.
struct DrawJournal {
    // Lookups compare floats exactly. That works because the same value goes into both the key and
    // the colour, so red must reach the vertices unchanged.
    std::map<float, std::string> names;
    float next = 0.05f;

    // Registers the name and moves on by 0.05, so one journal has room for about twenty names
    // before red passes 1.
    glm::vec4 Colour(const std::string& name) {
        names[next] = name;
        const glm::vec4 colour(next, 0.5f, 0.5f, 1.0f);
        next += 0.05f;
        return colour;
    }
    std::vector<std::string> Read(const std::vector<HeadlessRenderBackend::DrawRecord>& records) const {
        std::vector<std::string> lines;
        for (const auto& record : records) {
            const auto it = names.find(record.vertices.at(0).color.r);
            // An unregistered colour reads as "?", so an unexpected draw shows up in the
            // comparison instead of being dropped.
            std::string line = it == names.end() ? "?" : it->second;
            if (record.clip)
                line += " clip " + std::to_string(record.clip->x) + "," + std::to_string(record.clip->y) + " " +
                        std::to_string(record.clip->width) + "x" + std::to_string(record.clip->height);
            // Cuts the six-decimal text to four characters, so 0.250000 reads as 0.25. The value
            // is truncated, not rounded.
            line += " a=" + std::to_string(record.vertices.at(0).color.a).substr(0, 4);
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(UiSystemTest, NestedCanvasesGroupsAndClipsKeepTheirDrawOrder) {
    // This local hides the fixture's pointer journal of the same name.
    DrawJournal journal;
    auto image = [&](GameObject& parent, const std::string& name, float x, float y, float w, float h) -> Image& {
        Image& made = ImageBox(parent, name, x, y, w, h);
        made.SetColor(journal.Colour(name));
        return made;
    };
    // The front canvas is created before the back one, so creation order cannot produce the
    // expected result by accident.
    Canvas& front = t.Spawn<Canvas>("Front");
    front.SetSortingOrder(3);
    image(front.gameObject(), "front", 0, 0, 100, 100);
    Canvas& back = t.Spawn<Canvas>("Back");
    back.SetSortingOrder(-2);
    image(back.gameObject(), "back", 0, 0, 100, 100);

    Image& panel = image(canvas->gameObject(), "panel", 0, 0, 1920, 1080);
    GameObject& faded = Box(panel.gameObject(), "Faded", 0, 0, 1920, 1080);
    faded.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    GameObject& inner = Box(faded, "Inner", 0, 0, 1920, 1080);
    // A canvas inside another keeps its place in the hierarchy order, so its images draw before
    // the view that follows it. The two groups multiply: 0.5 * 0.5 = 0.25.
    inner.AddComponent<Canvas>();
    inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    image(inner, "inner first", 0, 0, 10, 10);
    image(inner, "inner second", 0, 0, 10, 10);
    GameObject& view = Box(faded, "View", 100, 200, 600, 300);
    view.AddComponent<SnapScrollView>();
    Image& item = image(view, "item", 0, 0, 50, 50);
    // At 1000 wide this view reaches x 1100, past the outer view's edge at 700, so its clip must
    // be cut to 600. Its top is at canvas y 300, which is pixel 1080 - 300 = 780.
    GameObject& nested = Box(item.gameObject(), "Nested view", 0, 0, 1000, 100);
    nested.AddComponent<SnapScrollView>();
    image(nested, "nested item", 0, 0, 10, 10);
    // Follows the nested view inside the outer one, so the outer clip has to be restored after the
    // inner one ends.
    image(view, "second item", 0, 0, 10, 10);
    image(faded, "after view", 0, 0, 10, 10);
    image(canvas->gameObject(), "last", 0, 0, 10, 10);

    Step();
    // The nested view is clipped to where it meets the outer one: x 100..700, canvas y 200..300.
    const std::vector<std::string> expected = {
        "back a=1.00",
        "panel a=1.00",
        "inner first a=0.25",
        "inner second a=0.25",
        "item clip 100,580 600x300 a=0.50",
        "nested item clip 100,780 600x100 a=0.50",
        "second item clip 100,580 600x300 a=0.50",
        "after view a=0.50",
        "last a=1.00",
        "front a=1.00",
    };
    EXPECT_EQ(journal.Read(records()), expected);
    // Nothing changes before this second frame, so it checks that whatever is kept between frames
    // replays in the same order.
    Step();
    EXPECT_EQ(journal.Read(records()), expected) << "the next frame draws the same";
}

TEST_F(UiSystemTest, ChangesMadeDuringTheFrameShowInItsDraw) {
    struct Case {
        const char* name;
        std::function<void(UiSystemTest&, GameObject& list, Image& second)> edit;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"an element added", [](UiSystemTest& test, GameObject& list, Image&) {
             test.ImageBox(list, "added", 0, 0, 10, 10).SetColor({0.9f, 0.5f, 0.5f, 1.0f});
         },
         {"first", "second", "third", "added"}},
        {"an element destroyed", [](UiSystemTest& test, GameObject&, Image& second) {
             test.t.runtime().Destroy(second.gameObject());
         },
         {"first", "third"}},
        {"an image component destroyed", [](UiSystemTest& test, GameObject&, Image& second) {
             test.t.runtime().Destroy(second);
         },
         {"first", "third"}},
        {"an element hidden", [](UiSystemTest&, GameObject&, Image& second) { second.gameObject().SetActive(false); },
         {"first", "third"}},
        {"an element moved to the front", [](UiSystemTest&, GameObject&, Image& second) {
             second.transform().SetAsLastSibling();
         },
         {"first", "third", "second"}},
    };
    for (const Case& c : cases) {
        GameObject& list = Box(canvas->gameObject(), "List", 0, 0, 1920, 1080);
        DrawJournal journal;
        // The added element gets its colour from the edit and not from the journal, so its red
        // value is registered by hand. It must equal the one used there, and it is clear of the
        // 0.05 to 0.15 given to the three names below.
        journal.names[0.9f] = "added";
        for (const char* name : {"first", "second", "third"})
            ImageBox(list, name, 0, 0, 10, 10).SetColor(journal.Colour(name));
        // Children are listed in creation order, so index 1 is "second".
        Image& second = *list.transform().children()[1]->gameObject().GetComponent<Image>();
        FrameEdit& editor = t.Spawn<FrameEdit>("Editor");
        // Draws the unchanged list once first, so the edit has to show in a frame that follows a
        // normal draw.
        Step();
        ASSERT_EQ(journal.Read(records()).size(), 3u) << c.name;
        // The edit refers to this row's locals. It runs within the next step, while they still
        // exist, and the editor drops it as it runs.
        editor.edit = [&] { c.edit(*this, list, second); };
        Step();
        std::vector<std::string> drawn;
        // Drops the alpha part so that only names and their order are compared.
        for (const std::string& line : journal.Read(records())) drawn.push_back(line.substr(0, line.find(" a=")));
        EXPECT_EQ(drawn, c.expected) << c.name;
        t.runtime().DestroyImmediate(list);
        t.runtime().DestroyImmediate(editor.gameObject());
    }
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
