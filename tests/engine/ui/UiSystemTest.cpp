#include "engine/ui/UiSystem.h"

#include <string>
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

struct UiSystemTest : UiFixture {
    RenderSystem& render = RenderSystem::Of(t.runtime());
    const std::vector<HeadlessRenderBackend::DrawRecord>& records() {
        return render.headlessBackend().records();
    }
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
    hidden.gameObject().SetActive(false);
    Coloured(canvas->gameObject(), "Panel", {0, 1, 0, 1});

    Step(3);
    EXPECT_EQ(live.calls, 3);
    EXPECT_EQ(disabled.calls, 0);
    EXPECT_EQ(hidden.calls, 0);

    const ImmediateGui& gui = UiSystem::Of(t.runtime()).gui();
    ASSERT_EQ(gui.commands().size(), 2u) << "only this frame's commands are kept";
    EXPECT_EQ(gui.commands()[1].text, "TIME: 3");
    EXPECT_EQ(gui.commands()[1].rect, (Rect{10, 10, 100, 20}));
    EXPECT_EQ(gui.commands()[1].style.fontSize, 28);
    EXPECT_GT(gui.commands()[0].style.background.a, 0.0f) << "a box has a panel";

    // The canvas image first, then the overlay's box and its text.
    ASSERT_EQ(records().size(), 3u);
    EXPECT_EQ(records()[0].vertices[0].color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(records()[1].vertices[0].position, glm::vec2(5, 5));
    EXPECT_NE(records()[2].texture, 0u);
}

TEST_F(UiSystemTest, CanvasesDrawBackToFrontAndElementsInHierarchyOrder) {
    Canvas& back = t.Spawn<Canvas>("Back");
    back.SetSortingOrder(-1);
    Coloured(back.gameObject(), "Red", {1, 0, 0, 1});
    Image& green = Coloured(canvas->gameObject(), "Green", {0, 1, 0, 1});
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
        t.runtime().DestroyImmediate(popup);
    }
}

TEST_F(UiSystemTest, ElementsAreDrawnInScreenPixelsOfTheCurrentTarget) {
    render.headlessBackend().SetTargetSize({1280, 720});
    ImageBox(canvas->gameObject(), "Pedal", 300, 300, 150, 150);
    Step();
    ASSERT_EQ(records().size(), 1u);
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
    EXPECT_EQ(*records()[0].clip, (PixelRect{100, 580, 600, 300}));
    EXPECT_FALSE(records()[1].clip.has_value()) << "the clip ends with the view's subtree";
}

}  // namespace
}  // namespace Tamberlo::Engine::UiTesting
