/*
 * Runs a real engine runtime against its recording headless back end and checks what a frame
 * draws, in which order, where and with which textures. The fixture builds cameras and sprites, a
 * step runs a frame, and the recorded draws are then read back as colours, centres or widths.
 * Sprites share one white square and differ by tint, so a list of colours names both what was
 * drawn and its order. Settings changed between steps show in the next frame's records. The last
 * test makes its own runtime, because it checks what happens when a runtime is destroyed.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderTestArt.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

// The tints serve as identities: tests compare them exactly, so two sprites that must be told
// apart in one test need different ones.
const glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1},
    kCyan{0, 1, 1, 1}, kMagenta{1, 0, 1, 1};

// Derives from SpriteRenderer so that AddSprite can set it up like a normal sprite; it would be in
// view and drawable, and only the exception keeps it off the screen.
class ThrowingRenderer : public SpriteRenderer {
public:
    void Render(RenderContext&) override { throw std::runtime_error("render broke"); }
};

class RenderSystemTest : public ::testing::Test {
protected:
    // The camera stands at z = -10 and looks towards positive z, so sprites at z = 0 are 10 units
    // away, a distance the perspective test counts on. The orthographic size is half the view's
    // height: 5 means 10 units from top to bottom.
    Camera& AddCamera(const std::string& name, float depth, std::uint32_t mask,
                      glm::vec4 background = {0.1f, 0.2f, 0.3f, 1.0f}) {
        auto& camera = t.Spawn<Camera>(name);
        camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.SetOrthographicSize(5.0f);
        camera.SetDepth(depth);
        camera.SetCullingMask(mask);
        camera.SetBackgroundColor(background);
        return camera;
    }
    // The layer is set on the game object, not on the renderer, and that is what a camera's
    // culling mask is matched with. Sprites made with the same order are expected to draw in the
    // order of these calls.
    template <class T = SpriteRenderer>
    T& AddSprite(const std::string& name, glm::vec3 position, glm::vec4 color, int layer = LayerMask::Default,
                 int order = 0) {
        GameObject& object = t.CreateObject(name);
        object.SetLayer(layer);
        object.transform().SetPosition(position);
        auto& renderer = object.AddComponent<T>();
        renderer.sprite = &white;
        renderer.color = color;
        renderer.sortingOrder = order;
        return renderer;
    }
    HeadlessRenderBackend& backend() { return render.headlessBackend(); }
    // Takes one colour per recorded draw, in draw order, from its first vertex; that stands for
    // the whole draw because a sprite or overlay quad has one colour at all its corners.
    std::vector<glm::vec4> DrawnColours() {
        std::vector<glm::vec4> colours;
        for (const auto& record : backend().records()) colours.push_back(record.vertices.front().color);
        return colours;
    }
    // Corners 0 and 2 are opposite each other, so their midpoint is the quad's centre in target
    // pixels. A missing record makes at() throw, which fails the test instead of reading past the
    // end.
    glm::vec2 DrawnCentre(std::size_t index) {
        const auto& v = backend().records().at(index).vertices;
        return (v[0].position + v[2].position) * 0.5f;
    }
    // Corners 0 and 1 are the ends of the top edge, left first, so the width comes out positive.
    float DrawnWidth(std::size_t index) {
        const auto& v = backend().records().at(index).vertices;
        return v[1].position.x - v[0].position.x;
    }

    // Must stay declared before render, whose initialiser asks this runtime for its render system.
    Testing::TestRuntime t;
    RenderSystem& render = RenderSystem::Of(t.runtime());
    Sprite white{"white", TestArt::kWhiteSquare, 100.0f};  // 1 x 1 world unit
};

// Expects the sprites that pass both tests, layer and view, and leaves out those that fail either
// one.
TEST_F(RenderSystemTest, DrawsOnlyWhatTheCullingMaskAndTheViewTakeIn) {
    AddCamera("Camera", 0.0f, LayerMask::Everything & ~LayerMask::Bit(LayerMask::Layer01));
    // The view is 5 * 16 / 9 = 8.89 units to each side: a unit square at x = 9.3 still reaches in.
    AddSprite("Centre", {0, 0, 0}, kRed);
    AddSprite("Masked layer", {0, 0, 0}, kBlue, LayerMask::Layer01);
    AddSprite("Far right", {50, 0, 0}, kGreen);
    // Its right edge is at -9.5 + 0.5 = -9.0, just short of the view's left edge at -8.89, while
    // the magenta one below starts at 9.3 - 0.5 = 8.8 and so overlaps the view.
    AddSprite("Just off the left", {-9.5f, 0, 0}, kCyan);
    AddSprite("Above", {0, 2, 0}, kYellow);
    AddSprite("Edge", {9.3f, 0, 0}, kMagenta);
    t.Step();
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{kRed, kYellow, kMagenta}));
    EXPECT_EQ(render.renderersDrawn(), 3);
}

// Steps several frames while drawing is off, so that a frame slipping through later than the first
// would show as well.
TEST_F(RenderSystemTest, DrawsNothingWhileDrawingIsOffAndResumesWhenOn) {
    AddCamera("Camera", 0.0f, LayerMask::Everything);
    AddSprite("Centre", {0, 0, 0}, kRed);
    int overlayRuns = 0;
    render.AddOverlay([&overlayRuns](RenderBackend&) { ++overlayRuns; });
    render.SetDrawing(false);
    t.Step(3);
    EXPECT_TRUE(backend().records().empty());
    EXPECT_EQ(overlayRuns, 0) << "the overlays belong to the frame that is skipped";
    render.SetDrawing(true);
    t.Step();
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{kRed}));
    EXPECT_EQ(overlayRuns, 1);
}

// World y grows upwards and screen y downwards, so a sprite one unit up must land 108 pixels
// nearer the top: 540 - 108 = 432.
TEST_F(RenderSystemTest, MapsWorldUpToScreenUpAroundTheCamera) {
    AddCamera("Camera", 0.0f, LayerMask::Everything);
    AddSprite("Centre", {0, 0, 0}, kRed);
    AddSprite("Up right", {2, 1, 0}, kGreen);
    t.Step();
    ASSERT_EQ(backend().records().size(), 2u);
    // 1080 pixels over 10 units: 108 pixels per unit, the camera at the middle of the target.
    const auto& centre = backend().records()[0].vertices;
    EXPECT_FLOAT_EQ(centre[0].position.x, 960.0f - 54.0f);
    EXPECT_FLOAT_EQ(centre[0].position.y, 540.0f - 54.0f);
    EXPECT_EQ(centre[0].uv, glm::vec2(0.0f, 0.0f)) << "the image's top-left is at the top-left on screen";
    const glm::vec2 upRight = DrawnCentre(1);
    EXPECT_FLOAT_EQ(upRight.x, 960.0f + 216.0f);
    EXPECT_FLOAT_EQ(upRight.y, 540.0f - 108.0f);
}

// Camera depth outranks sorting order: yellow has order 100 but comes first, as its camera has the
// lower depth. Within the front camera, order -1 precedes 5, and the two sprites of order 5 keep
// their creation order.
TEST_F(RenderSystemTest, OrdersCamerasByDepthAndRenderersBySortingOrderThenCreation) {
    Camera& front = AddCamera("Front", 1.0f, LayerMask::Bit(LayerMask::Layer01), kCyan);
    Camera& back = AddCamera("Back", -1.0f, LayerMask::Bit(LayerMask::Layer00), kMagenta);
    AddSprite("Late in front", {0, 0, 0}, kRed, LayerMask::Layer01, 5);
    AddSprite("Behind", {0, 0, 0}, kGreen, LayerMask::Layer01, -1);
    AddSprite("Same order, made later", {0, 0, 0}, kBlue, LayerMask::Layer01, 5);
    AddSprite("Background", {0, 0, 0}, kYellow, LayerMask::Layer00, 100);
    t.Step();
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{kYellow, kGreen, kRed, kBlue}));
    ASSERT_TRUE(backend().clearColor().has_value());
    EXPECT_EQ(*backend().clearColor(), kMagenta) << "the deepest camera clears";

    // Moves the front camera below the other one's -1, so both the draw order and the camera whose
    // background clears the target have to change in the next frame.
    front.SetDepth(-5.0f);
    t.Step();
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{kGreen, kRed, kBlue, kYellow}));
    EXPECT_EQ(*backend().clearColor(), kCyan);
    (void)back;
}

// The height of the view stays 10 units and the width follows the target. At 1000 x 500 a unit is
// 50 pixels, so x = 8 lands at 500 + 400 = 900; at 500 x 1000 the sprite starts at 7.5, far
// outside the view.
TEST_F(RenderSystemTest, CameraAspectFollowsTheTarget) {
    Camera& camera = AddCamera("Camera", 0.0f, LayerMask::Everything);
    AddSprite("Right", {8, 0, 0}, kRed);
    backend().SetTargetSize({1000, 500});
    t.Step();
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    ASSERT_EQ(backend().records().size(), 1u);
    EXPECT_FLOAT_EQ(DrawnCentre(0).x, 500.0f + 8.0f * 50.0f);

    backend().SetTargetSize({500, 1000});
    t.Step();
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);
    EXPECT_TRUE(backend().records().empty()) << "x = 8 is outside a 2.5-unit half width";
}

// The sprites are 10 and 20 units in front of the camera, and the third is 10 units behind it,
// where it must be skipped and not projected mirrored.
TEST_F(RenderSystemTest, PerspectiveCamerasShrinkFartherArt) {
    Camera& camera = AddCamera("Camera", 0.0f, LayerMask::Everything);
    camera.SetOrthographic(false);
    camera.SetFieldOfView(60.0f);
    AddSprite("Near", {0, 0, 0}, kRed);
    AddSprite("Far", {0, 0, 10}, kGreen);
    AddSprite("Behind", {0, 0, -20}, kBlue);
    t.Step();
    ASSERT_EQ(DrawnColours(), (std::vector<glm::vec4>{kRed, kGreen}));
    // Half the view's height at distance 10 is 10 * tan(30°) = 5.77 units, so 1080 pixels cover
    // 11.55 units and the unit square is about 93.5 pixels wide. Twice the distance halves that.
    EXPECT_NEAR(DrawnWidth(0), 1080.0f / (2.0f * 10.0f * std::tan(glm::radians(30.0f))), 0.01f);
    EXPECT_NEAR(DrawnWidth(0) / DrawnWidth(1), 2.0f, 1e-3f);
}

// Covers the separate ways of not being live: a disabled renderer, an inactive game object and,
// after the first frame, a disabled camera.
TEST_F(RenderSystemTest, SkipsWhatIsNotLive) {
    Camera& camera = AddCamera("Camera", 0.0f, LayerMask::Everything);
    auto& disabled = AddSprite("Disabled", {0, 0, 0}, kRed);
    disabled.SetEnabled(false);
    auto& hidden = AddSprite("Inactive", {0, 0, 0}, kGreen);
    hidden.gameObject().SetActive(false);
    AddSprite("Shown", {0, 0, 0}, kBlue);
    t.Step();
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{kBlue}));

    camera.SetEnabled(false);
    t.Step();
    EXPECT_TRUE(backend().records().empty());
    EXPECT_EQ(*backend().clearColor(), glm::vec4(0, 0, 0, 1)) << "no camera: cleared to black";
}

// Two textures exist while the level is loaded, one for the white square and one for the level's
// art. The unload must free the second without another frame being stepped.
TEST_F(RenderSystemTest, TexturesThatOnlyAGoneSceneDrewGoInTheFrameItGoes) {
    AddCamera("Camera", 0.0f, LayerMask::Everything);
    AddSprite("Kept", {-1, 0, 0}, kRed);
    Sprite levelArt{"level art", TestArt::kTwoSquares, 100.0f};
    SceneManager& scenes = t.runtime().scenes();
    scenes.RegisterBuilder("Level", [&](Scene& scene) {
        GameObject& object = scene.CreateGameObject("LevelSprite");
        object.AddComponent<SpriteRenderer>().sprite = &levelArt;
    });
    auto load = scenes.LoadSceneAsync("Level");
    ASSERT_TRUE(t.StepUntil([&] { return load->isDone(); }, 5));
    // Makes sure a whole frame is drawn with the level present, since its texture is counted as
    // soon as that frame has drawn the sprite.
    t.Step();
    ASSERT_EQ(backend().textureCount(), 2);
    auto unload = scenes.UnloadSceneAsync(*scenes.GetSceneByName("Level"));
    ASSERT_TRUE(t.StepUntil([&] { return unload->isDone(); }, 5));
    EXPECT_EQ(backend().textureCount(), 1) << "the level's art goes with it, the persistent sprite stays";
    t.Step();
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{kRed}));
    EXPECT_EQ(backend().textureCount(), 1);
}

// Texture sizes go up in steps of half a power of two, so that small changes of zoom can share one
// texture. Here 100 * 1.414 gives 141 pixels, and 100 * 2.828 gives 283 after rounding.
TEST_F(RenderSystemTest, RastersAtTheSizeTheSpriteTakesOnScreen) {
    Camera& camera = AddCamera("Camera", 0.0f, LayerMask::Everything);
    AddSprite("Square", {0, 0, 0}, kRed);
    t.Step();
    // 108 screen pixels for 100 SVG pixels: density 1.08, rounded up to the step 2^(1/2).
    ASSERT_EQ(backend().records().size(), 1u);
    auto size = backend().TextureSize(backend().records()[0].texture);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, glm::ivec2(141, 141));

    camera.SetOrthographicSize(2.5f);  // 216 pixels per unit: density 2.16, step 2^(3/2)
    t.Step();
    size = backend().TextureSize(backend().records()[0].texture);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, glm::ivec2(283, 283));
    EXPECT_EQ(render.textures().rasterizeCount(), 0) << "a headless back end needs no pixels";
}

// The broken sprite is made first and so is drawn first; the green one shows that the loop goes on
// after the exception. The log must hold both the exception's text and the object's name.
TEST_F(RenderSystemTest, AnExceptionInOneRendererIsLoggedAndTheRestAreDrawn) {
    AddCamera("Camera", 0.0f, LayerMask::Everything);
    AddSprite<ThrowingRenderer>("Broken", {0, 0, 0}, kRed);
    AddSprite("Fine", {0, 0, 0}, kGreen);
    t.Step();
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{kGreen}));
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "render broke"));
    EXPECT_TRUE(t.log().Contains(LogLevel::Error, "'Broken'"));
}

TEST_F(RenderSystemTest, OverlaysDrawAfterTheCamerasInOrderAndCanBeRemovedWhileDrawing) {
    AddCamera("Camera", 0.0f, LayerMask::Everything);
    AddSprite("World", {0, 0, 0}, kRed);
    // Declared ahead of the overlay because the lambda captures it by reference; it has its real
    // value by the time the lambda runs, which is in the step below.
    RenderSystem::OverlayId second = 0;
    render.AddOverlay([](RenderBackend& b) { b.DrawQuad(0, {0, 0, 10, 10}, kGreen); });
    // Removing itself in the middle of the pass must not make the frame skip the overlay that
    // follows: yellow is still drawn in this frame, and just blue is absent from the next.
    second = render.AddOverlay([&](RenderBackend& b) {
        b.DrawQuad(0, {0, 0, 10, 10}, kBlue);
        render.RemoveOverlay(second);
    });
    render.AddOverlay([](RenderBackend& b) { b.DrawQuad(0, {0, 0, 10, 10}, kYellow); });
    t.Step();
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{kRed, kGreen, kBlue, kYellow}));
    t.Step();
    EXPECT_EQ(DrawnColours(), (std::vector<glm::vec4>{kRed, kGreen, kYellow}));
}

// A null back end means going back to the built-in headless one. The other back end must be free
// of textures right after the call, before a frame is stepped, since its owner may destroy it
// then.
TEST_F(RenderSystemTest, ASetBackendIsDrawnOnAndTheHeadlessOneComesBack) {
    AddCamera("Camera", 0.0f, LayerMask::Everything);
    AddSprite("World", {0, 0, 0}, kRed);
    HeadlessRenderBackend other({800, 600});
    render.SetBackend(&other);
    t.Step();
    EXPECT_EQ(other.drawCallCount(), 1);
    EXPECT_EQ(other.textureCount(), 1);
    render.SetBackend(nullptr);
    EXPECT_EQ(other.textureCount(), 0) << "textures are freed with the old back end's cache";
    t.Step();
    EXPECT_EQ(backend().drawCallCount(), 1);
}

// Both back ends and both counters are declared outside the inner block, so they outlive the
// runtime that points at them. Each callback must run exactly once: the first on replacement, the
// second on destruction.
TEST(RenderSystemBackendTest, TellsTheOwnerOfABackendWhenItIsNoLongerUsed) {
    HeadlessRenderBackend first, second;
    int firstReleased = 0, secondReleased = 0;
    {
        Testing::TestRuntime t;
        RenderSystem& render = RenderSystem::Of(t.runtime());
        render.SetBackend(&first, [&] { ++firstReleased; });
        render.SetBackend(&second, [&] { ++secondReleased; });
        EXPECT_EQ(firstReleased, 1);
        EXPECT_EQ(secondReleased, 0);
    }
    EXPECT_EQ(secondReleased, 1) << "destroying the runtime releases the back end in use";
    EXPECT_EQ(firstReleased, 1);
}

}  // namespace
}  // namespace Tamberlo::Engine
