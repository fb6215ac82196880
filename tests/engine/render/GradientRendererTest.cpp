/*
 * Checks vertical colour bands at three depths: the colour formula alone, the quads handed to the
 * headless backend, and the pixels that SDL's software renderer leaves on a surface. The draw
 * tests set bands and edges on a spawned gradient, step the runtime once and read that frame's
 * records. The pixel tests put an SDL backend under the same render system, step, flush and read
 * single pixels back. Both fixtures choose a camera scale that lets expected values be worked out
 * by hand.
 */
#include "engine/render/GradientRenderer.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Engine {
namespace {

using Band = GradientRenderer::Band;

constexpr glm::vec4 kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// Compares channel by channel with a small tolerance, since blended values such as 20/30 are
// rounded in float; what names the checked spot in a failure.
void ExpectNear(glm::vec4 actual, glm::vec4 expected, const char* what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " channel " << i;
}

TEST(GradientRendererTest, ColourRunsFromTopToBottomOfItsBand) {
    const Band band{4.0f, 0.0f, kRed, kBlue};
    ExpectNear(GradientRenderer::ColorAt(band, 4.0f), kRed, "top");
    ExpectNear(GradientRenderer::ColorAt(band, 0.0f), kBlue, "bottom");
    // Height 1 in a band from 0 to 4 is a quarter of the way up: 0.25 of the top's red and 0.75 of
    // the bottom's blue.
    ExpectNear(GradientRenderer::ColorAt(band, 1.0f), {0.25f, 0, 0.75f, 1}, "a quarter up");
    ExpectNear(GradientRenderer::ColorAt(band, 9.0f), kRed, "above is clamped");
    ExpectNear(GradientRenderer::ColorAt(band, -3.0f), kBlue, "below is clamped");
}

// A camera of half height 5 at the origin on the default 1920 x 1080 headless target: 108 pixels a
// unit, y = 0 on row 540 and x = 0 on column 960.
class GradientRendererDrawTest : public ::testing::Test {
protected:
    // render_ is bound from the runtime, so t_ has to stay declared ahead of it: members are
    // initialised in declaration order.
    GradientRendererDrawTest() : render_(RenderSystem::Of(t_.runtime())) {
        t_.Spawn<Camera>("Camera").transform().SetPosition({0, 0, -10});
        gradient_ = &t_.Spawn<GradientRenderer>("Sky");
    }
    // Runs one frame and returns a reference to the backend's own records, not a copy, so look at
    // the result before drawing again.
    const std::vector<HeadlessRenderBackend::DrawRecord>& Draw() {
        t_.Step();
        return render_.headlessBackend().records();
    }

    Testing::TestRuntime t_;
    RenderSystem& render_;
    GradientRenderer* gradient_ = nullptr;
};

TEST_F(GradientRendererDrawTest, EachShownBandIsOneQuadCutToTheTarget) {
    struct Case {
        const char* what;
        Band band;
        float left, right;
        bool drawn;
        glm::vec4 rect;  // x0, y0, x1, y1 pixels
        glm::vec4 topColor, bottomColor;
    };
    // In the first case x = -1 lands on 960 - 108 = 852 and y = 2 on 540 - 216 = 324. In the
    // second the colours come from the cut edges, not the band's ends: the upper cut lies 20 +
    // 1/108 units above the bottom of a 30 unit band, which gives that share of red.
    const Case cases[] = {
        {"inside", {2, -1, kRed, kBlue}, -1, 1, true, {852, 324, 1068, 648}, kRed, kBlue},
        // Cut a pixel beyond the target: from y = 5 + 1/108 to -5 - 1/108 of the 30 units.
        {"reaching past the top and bottom", {15, -15, kRed, kBlue}, -100, 100, true, {-1, -1, 1921, 1081},
         {(20 + 1 / 108.0f) / 30, 0, (10 - 1 / 108.0f) / 30, 1}, {(10 - 1 / 108.0f) / 30, 0, (20 + 1 / 108.0f) / 30, 1}},
        {"above the view", {20, 6, kRed, kBlue}, -100, 100, false, {}, {}, {}},
        {"beside the view", {1, -1, kRed, kBlue}, 20, 30, false, {}, {}, {}},
        {"upside down", {-1, 1, kRed, kBlue}, -1, 1, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gradient_->bands = {c.band};
        gradient_->left = c.left;
        gradient_->right = c.right;
        const auto& records = Draw();
        ASSERT_EQ(records.size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        // The vertices run clockwise from the top left, so 0 and 2 are opposite corners and are
        // enough to fix the rectangle.
        const auto& v = records[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(records[0].texture, 0u);
        EXPECT_FLOAT_EQ(v[0].position.x, c.rect.x);
        EXPECT_FLOAT_EQ(v[0].position.y, c.rect.y);
        EXPECT_FLOAT_EQ(v[2].position.x, c.rect.z);
        EXPECT_FLOAT_EQ(v[2].position.y, c.rect.w);
        ExpectNear(v[0].color, c.topColor, "top left");
        ExpectNear(v[1].color, c.topColor, "top right");
        ExpectNear(v[2].color, c.bottomColor, "bottom right");
        ExpectNear(v[3].color, c.bottomColor, "bottom left");
    }
}

TEST_F(GradientRendererDrawTest, BoundsSpanEveryBandUnderTheTransform) {
    gradient_->bands = {{3, 1, kRed, kRed}, {1, -2, kRed, kBlue}, {9, 12, kWhite, kWhite}};
    gradient_->left = -4;
    gradient_->right = 6;
    gradient_->transform().SetPosition({1, 10, 0});
    // The two upright bands span y from -2 to 3, which the position lifts to 8 and 13; left and
    // right move by 1 to -3 and 7. The view ends at y = 5, so the final draw has nothing to show.
    const Bounds2D box = gradient_->bounds();
    EXPECT_FLOAT_EQ(box.min.x, -3.0f);
    EXPECT_FLOAT_EQ(box.max.x, 7.0f);
    EXPECT_FLOAT_EQ(box.min.y, 8.0f) << "the upside-down band is left out";
    EXPECT_FLOAT_EQ(box.max.y, 13.0f);
    EXPECT_TRUE(Draw().empty()) << "moved out of the view, nothing is drawn";
}

// The gradient drawn by SDL's software renderer onto a surface.
class GradientRendererPixelTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 32, kHeight = 100;

    // Each object needs the one before it: the renderer draws onto the surface, the backend wraps
    // the renderer, and the render system is given the backend before the first step.
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        backend_ = std::make_unique<SdlRenderBackend>(renderer_);
        RenderSystem::Of(t_.runtime()).SetBackend(backend_.get());
        // Half height 50 on 100 rows: one unit a row, y = 50 on the top edge of row 0.
        auto& camera = t_.Spawn<Camera>("Camera");
        camera.transform().SetPosition({0, 0, -10});
        camera.SetOrthographicSize(50.0f);
        // The red to blue band has no green in it, so background showing through there would stand
        // out in the green channel.
        camera.SetBackgroundColor({0, 1, 0, 1});
    }
    // Takes things down in reverse: the render system lets go of the backend before it is
    // destroyed, and the renderer goes before its surface. The null checks matter because TearDown
    // also runs after an ASSERT in SetUp has failed half way.
    void TearDown() override {
        RenderSystem::Of(t_.runtime()).SetBackend(nullptr);
        backend_.reset();
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    // Reads one pixel from the middle column and drops its alpha, returning red, green and blue.
    // The last argument, 4, is the pitch of a one-pixel row in bytes.
    std::array<int, 3> Row(int row) {
        std::uint32_t pixel = 0;
        const SDL_Rect rect{kWidth / 2, row, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
        return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF)};
    }

    Testing::TestRuntime t_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
};

TEST_F(GradientRendererPixelTest, RowsTakeTheStopColoursAndBlendBetweenThem) {
    auto& gradient = t_.Spawn<GradientRenderer>("Sky");
    gradient.left = -100;
    gradient.right = 100;
    // Rows 0..39 blend red into blue, 40..69 are flat white, 70.. blend white into black past the
    // bottom edge (y = -50 is half way down the band).
    gradient.bands = {{50, 10, kRed, kBlue}, {10, -20, kWhite, kWhite}, {-20, -80, kWhite, {0, 0, 0, 1}}};
    // Counting has to be on before the frame is drawn, or the fill total below would miss it.
    backend_->SetCountFill(true);
    t_.Step();
    backend_->Flush();
    struct Case {
        int row;
        std::array<int, 3> rgb;
    };
    // A row's centre lies half a unit below its top edge.
    const Case cases[] = {
        {0, {252, 0, 3}},  {20, {124, 0, 131}}, {39, {3, 0, 252}},    {40, {255, 255, 255}},
        {69, {255, 255, 255}}, {70, {253, 253, 253}}, {99, {130, 130, 130}},
    };
    for (const Case& c : cases) {
        const auto rgb = Row(c.row);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(rgb[i], c.rgb[i], 2) << "row " << c.row << " channel " << i;
    }
    // The total is 32 x 100 = 3200 although the last band runs on to y = -80, so rows beyond the
    // surface are not counted.
    EXPECT_EQ(backend_->filledPixels(), static_cast<std::int64_t>(kWidth) * kHeight)
        << "each pixel is filled once: the bands neither overlap nor leave gaps";
}

}  // namespace
}  // namespace Tamberlo::Engine
