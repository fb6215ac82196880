/*
 * Draws through the SDL back end into a small memory surface and checks the pixels along with the
 * back end's own counters. Draws are held until a flush, and while held they may be merged,
 * clipped or dropped, so most tests check that this saves work without changing the picture.
 * Counters of held draws have to be read before a pixel is, because reading pixels flushes. The
 * first fixture works on a target of 16 pixels with flat quads; the second uses 96 pixels, where a
 * large texture is drawn in pieces according to its alpha.
 */
#include "engine/render/SdlRenderBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

namespace Tamberlo::Engine {
namespace {

// Small enough to work out fills by hand: the whole target is 256 pixels, half of it 128.
constexpr int kSize = 16;

// SDL's software renderer on a plain square surface: real SDL drawing without a window or a display.
class SoftwareTargetTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves just this function, not the test that called it, and backend_ then
    // stays null.
    void Open(int size) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        backend_ = std::make_unique<SdlRenderBackend>(renderer_);
    }
    // The order matters: the back end goes while its renderer still exists, and the renderer goes
    // before the surface it draws into. The checks for null cover an Open that stopped halfway.
    void TearDown() override {
        backend_.reset();
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (surface_)
            SDL_FreeSurface(surface_);
    }

    // The fixture owns both SDL objects; the back end is handed the renderer, and TearDown is what
    // destroys it.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
};

class SdlRenderBackendTest : public SoftwareTargetTest {
protected:
    // Every test of this fixture starts on opaque blue, which is why blue is the expected colour
    // wherever nothing was drawn.
    void SetUp() override {
        Open(kSize);
        ASSERT_TRUE(backend_);
        backend_->BeginFrame();
        backend_->Clear({0.0f, 0.0f, 1.0f, 1.0f});
    }

    // The pixel at (x, y) as 0..255 RGB once every held draw is done.
    std::array<int, 3> PixelAt(int x, int y) {
        // Without the flush the read would miss draws that are still held. It also empties the
        // queue, so a later pendingDrawCount starts from zero.
        backend_->Flush();
        std::uint32_t pixel = 0;
        const SDL_Rect rect{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
        // In ARGB8888 alpha is the top byte, then red, green and blue, hence the shifts by 16, 8
        // and 0.
        return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF)};
    }

    // Makes a texture of 2 x 2 equal texels, 16 bytes in RGBA order. As all texels agree,
    // filtering cannot alter the colour, and the texture stays too small to matter to the tests of
    // drawing in pieces.
    TextureHandle Solid(std::array<std::uint8_t, 4> rgba) {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < 4; ++i) bytes.insert(bytes.end(), rgba.begin(), rgba.end());
        return backend_->CreateTexture({2, 2}, bytes);
    }
};

// Allows 2 levels of difference per channel, because blending rounds: half of 255 may come out as
// 127 or 128.
void ExpectColor(std::array<int, 3> actual, std::array<int, 3> expected, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 2) << what << " channel " << i;
}

// Compares with what plain drawing in order would give. Translucent green over red gives half of
// each, (128, 128, 0), on the left, and over the blue background (0, 128, 128) on the right;
// dropping the red quad by mistake would make both sides equal.
TEST_F(SdlRenderBackendTest, HeldDrawsGiveThePixelsOfDrawingInOrder) {
    struct Case {
        const char* what;
        glm::vec4 first;   // a quad over the left half
        glm::vec4 second;  // a quad over the whole target
        std::array<int, 3> left;
        std::array<int, 3> right;
    };
    const Case cases[] = {
        {"opaque cover hides the earlier quad", {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 255, 0}, {0, 255, 0}},
        {"translucent cover keeps it", {1, 0, 0, 1}, {0, 1, 0, 0.5f}, {128, 128, 0}, {0, 128, 128}},
        {"translucent quad under an opaque cover", {1, 0, 0, 0.5f}, {1, 1, 1, 1}, {255, 255, 255}, {255, 255, 255}},
        {"translucent quad alone", {1, 0, 0, 0.5f}, {0, 0, 0, 0}, {128, 0, 128}, {0, 0, 255}},
    };
    for (const Case& c : cases) {
        // A new frame and clear for each case keep the colours of the case before from showing
        // through.
        backend_->BeginFrame();
        backend_->Clear({0.0f, 0.0f, 1.0f, 1.0f});
        backend_->DrawQuad(0, {0, 0, kSize / 2, kSize}, c.first);
        backend_->DrawQuad(0, {0, 0, kSize, kSize}, c.second);
        ExpectColor(PixelAt(2, 8), c.left, c.what);
        ExpectColor(PixelAt(12, 8), c.right, c.what);
    }
}

// An opaque quad over the whole target makes the draws held before it pointless, so two of the
// three quads go and one remains. A translucent quad drawn later is kept beside it.
TEST_F(SdlRenderBackendTest, OpaqueCoverDropsOnlyWhatItHides) {
    backend_->DrawQuad(0, {0, 0, 4, 4}, {1, 0, 0, 1});
    backend_->DrawQuad(0, {0, 0, 8, 8}, {1, 1, 0, 1});
    backend_->DrawQuad(0, {0, 0, kSize, kSize}, {0, 1, 0, 1});
    EXPECT_EQ(backend_->pendingDrawCount(), 1);
    backend_->DrawQuad(0, {4, 4, 4, 4}, {1, 0, 0, 0.5f});
    EXPECT_EQ(backend_->pendingDrawCount(), 2);
    ExpectColor(PixelAt(1, 1), {0, 255, 0}, "covered");
    ExpectColor(PixelAt(5, 5), {128, 128, 0}, "drawn after the cover");

    // Clipped, or smaller than the target by a pixel: nothing is dropped.
    backend_->DrawQuad(0, {0, 0, 4, 4}, {1, 0, 0, 1});
    backend_->SetClip(PixelRect{0, 0, 8, 8});
    backend_->DrawQuad(0, {0, 0, kSize, kSize}, {1, 1, 1, 1});
    backend_->SetClip(std::nullopt);
    // One column short: x = 15 stays uncovered, so what was drawn earlier still shows there and
    // this quad may not count as a full cover.
    backend_->DrawQuad(0, {0, 0, kSize - 1, kSize}, {0, 0, 0, 1});
    EXPECT_EQ(backend_->pendingDrawCount(), 3);
    // This pixel is outside the 8 x 8 clip and in the column the black quad misses, so it keeps
    // the green from the first half of the test.
    ExpectColor(PixelAt(15, 15), {0, 255, 0}, "outside the clip and the smaller quad");
    ExpectColor(PixelAt(2, 2), {0, 0, 0}, "under the last quad");
}

// The red quad is still held when the clip is lifted, so the clip has to be stored with the draw.
// Were it looked up at the flush, red would reach x = 12 as well.
TEST_F(SdlRenderBackendTest, ClipAppliesToTheDrawsMadeWhileItWasSet) {
    backend_->SetClip(PixelRect{0, 0, 8, kSize});
    backend_->DrawQuad(0, {0, 0, kSize, kSize}, {1, 0, 0, 1});
    backend_->SetClip(std::nullopt);
    backend_->DrawQuad(0, {0, 12, kSize, 4}, {0, 1, 0, 1});
    ExpectColor(PixelAt(2, 2), {255, 0, 0}, "inside the clip");
    ExpectColor(PixelAt(12, 2), {0, 0, 255}, "outside the clip");
    ExpectColor(PixelAt(12, 14), {0, 255, 0}, "unclipped draw after it");
}

// Four quads become three held draws: the first two share a texture and are neighbours in the
// order, while the last red one may not join them across the green one, as that would change the
// drawing order.
TEST_F(SdlRenderBackendTest, ConsecutiveDrawsOfOneTextureGoToSdlTogether) {
    const TextureHandle red = Solid({255, 0, 0, 255});
    const TextureHandle green = Solid({0, 255, 0, 255});
    ASSERT_NE(red, 0u);
    ASSERT_NE(green, 0u);
    backend_->DrawQuad(red, {0, 0, 4, 4}, {1, 1, 1, 1});
    backend_->DrawQuad(red, {4, 0, 4, 4}, {1, 1, 1, 1});
    backend_->DrawQuad(green, {8, 0, 4, 4}, {1, 1, 1, 1});
    backend_->DrawQuad(red, {12, 0, 4, 4}, {1, 1, 1, 1});
    EXPECT_EQ(backend_->pendingDrawCount(), 3);
    // Read before the first PixelAt, whose flush submits the draws. The later reads find nothing
    // held and add nothing to the count.
    const std::int64_t before = backend_->submittedDrawCount();
    ExpectColor(PixelAt(5, 1), {255, 0, 0}, "second red quad");
    ExpectColor(PixelAt(9, 1), {0, 255, 0}, "green quad");
    ExpectColor(PixelAt(13, 1), {255, 0, 0}, "red after green");
    EXPECT_EQ(backend_->submittedDrawCount() - before, 3);
}

// Whether to blend depends on the texture and the tint together. If an opaque texture alone
// switched blending off, the left side would come out as full red and not as (128, 0, 128).
TEST_F(SdlRenderBackendTest, OpaqueTextureStillBlendsUnderTranslucentColour) {
    const TextureHandle red = Solid({255, 0, 0, 255});
    const TextureHandle halfRed = Solid({255, 0, 0, 128});
    backend_->DrawQuad(red, {0, 0, 8, kSize}, {1, 1, 1, 0.5f});
    // Here the alpha sits in the texels: 128 of 255 is a little over half, which leaves 127 of the
    // blue.
    backend_->DrawQuad(halfRed, {8, 0, 8, kSize}, {1, 1, 1, 1});
    ExpectColor(PixelAt(2, 2), {128, 0, 128}, "opaque texture, half colour");
    ExpectColor(PixelAt(12, 2), {128, 0, 127}, "half-transparent texture");
}

// The first quad is still held when its texture is destroyed, so destroying has to flush first, or
// the quad would refer to a texture that is gone.
TEST_F(SdlRenderBackendTest, DestroyingATextureDrawsWhatUsedItFirst) {
    const TextureHandle red = Solid({255, 0, 0, 255});
    backend_->DrawQuad(red, {0, 0, 8, 8}, {1, 1, 1, 1});
    backend_->DestroyTexture(red);
    EXPECT_EQ(backend_->textureCount(), 0);
    // The handle no longer names a texture, so the call must leave the blue background alone and
    // not fall back to an untextured quad.
    backend_->DrawQuad(red, {8, 8, 8, 8}, {1, 1, 1, 1});
    ExpectColor(PixelAt(2, 2), {255, 0, 0}, "drawn before the texture went");
    ExpectColor(PixelAt(12, 12), {0, 0, 255}, "a freed handle draws nothing");
}

// A clear paints over everything, so draws held before it are discarded and not sent: no trace of
// the red may be mixed into the green.
TEST_F(SdlRenderBackendTest, ClearDropsHeldDrawsAndBadIndicesAreReported) {
    backend_->DrawQuad(0, {0, 0, kSize, kSize}, {1, 0, 0, 0.5f});
    backend_->Clear({0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(backend_->pendingDrawCount(), 0);
    ExpectColor(PixelAt(3, 3), {0, 255, 0}, "cleared");

    LogCapture log;
    const Vertex vertices[3] = {{{0, 0}, {1, 1, 1, 1}, {}}, {{8, 0}, {1, 1, 1, 1}, {}}, {{0, 8}, {1, 1, 1, 1}, {}}};
    // Three vertices allow the indices 0 to 2, so 3 is the first one out of range. The whole call
    // is refused and logged, and nothing of the triangle is held.
    const int indices[3] = {0, 1, 3};
    backend_->DrawTriangles(0, vertices, indices);
    EXPECT_EQ(backend_->pendingDrawCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "index is out of range"));
}

// A draw is skipped when its alpha rounds to zero or when it has no area inside both target and
// clip. Alpha 0.001 is 0.26 of 255 and rounds to 0, whereas 0.01 is 2.55 and stays visible.
TEST_F(SdlRenderBackendTest, DrawsThatChangeNoPixelAreNotHeld) {
    struct Case {
        const char* what;
        glm::vec4 rect;
        glm::vec4 color;
        // No value means no clip at all, which differs from a clip of zero size: that one lets
        // nothing through.
        std::optional<PixelRect> clip;
        bool held;
    };
    const Case cases[] = {
        {"fully transparent", {0, 0, kSize, kSize}, {1, 0, 0, 0}, std::nullopt, false},
        {"alpha that rounds to zero", {0, 0, kSize, kSize}, {1, 0, 0, 0.001f}, std::nullopt, false},
        {"faint but visible", {0, 0, kSize, kSize}, {1, 0, 0, 0.01f}, std::nullopt, true},
        {"left of the target", {-8, 0, 8, kSize}, {1, 0, 0, 1}, std::nullopt, false},
        {"below the target", {0, kSize, kSize, 4}, {1, 0, 0, 1}, std::nullopt, false},
        {"one pixel on the target", {-8, 0, 9, 1}, {1, 0, 0, 1}, std::nullopt, true},
        {"outside the clip", {8, 8, 8, 8}, {1, 0, 0, 1}, PixelRect{0, 0, 8, 8}, false},
        {"inside the clip", {4, 4, 8, 8}, {1, 0, 0, 1}, PixelRect{0, 0, 8, 8}, true},
        {"under an empty clip", {0, 0, kSize, kSize}, {1, 0, 0, 1}, PixelRect{4, 4, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend_->BeginFrame();
        backend_->Clear({0.0f, 0.0f, 1.0f, 1.0f});
        backend_->SetClip(c.clip);
        backend_->DrawQuad(0, c.rect, c.color);
        // The count has to be taken before any flush. The rectangles are x, y, width and height,
        // so one at -8 with width 8 ends exactly at the target's edge and touches no pixel, while
        // width 9 reaches one column.
        EXPECT_EQ(backend_->pendingDrawCount(), c.held ? 1 : 0);
        backend_->SetClip(std::nullopt);
    }
    // A skipped draw does not hide what is under it nor stop what follows from merging.
    backend_->BeginFrame();
    backend_->Clear({0.0f, 0.0f, 1.0f, 1.0f});
    backend_->DrawQuad(0, {0, 0, 8, 8}, {1, 0, 0, 1});
    // Covers the whole target but is fully transparent. Treated as a cover it would drop the first
    // red quad, and held as a draw it would part the two red ones; a count of 1 with red at (2, 2)
    // rules out both.
    backend_->DrawQuad(0, {0, 0, kSize, kSize}, {0, 1, 0, 0});
    backend_->DrawQuad(0, {8, 8, 8, 8}, {1, 0, 0, 1});
    EXPECT_EQ(backend_->pendingDrawCount(), 1);
    ExpectColor(PixelAt(2, 2), {255, 0, 0}, "under the transparent quad");
    ExpectColor(PixelAt(12, 2), {0, 0, 255}, "untouched");
}

// The count is the area left after cutting a draw to the target and the clip. A quad from x = 12
// with width 8 keeps 4 columns, and 4 x 2 rows make 8 pixels.
TEST_F(SdlRenderBackendTest, FillCountsTheClippedAreaOfWhatIsSent) {
    backend_->SetCountFill(true);
    struct Case {
        const char* what;
        glm::vec4 rect;
        std::optional<PixelRect> clip;
        std::int64_t pixels;
    };
    const Case cases[] = {
        {"inside", {2, 2, 4, 3}, std::nullopt, 12},
        {"half off the right edge", {12, 0, 8, 2}, std::nullopt, 8},
        {"over the whole target and more", {-10, -10, 40, 40}, std::nullopt, kSize * kSize},
        {"cut by the clip", {0, 0, kSize, kSize}, PixelRect{4, 4, 5, 2}, 10},
        {"clip partly off the target", {0, 0, kSize, kSize}, PixelRect{12, 12, 10, 10}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is a running total, so each case looks at the difference its own draw makes.
        const std::int64_t before = backend_->filledPixels();
        backend_->SetClip(c.clip);
        // Translucent, so that this quad never counts as an opaque cover and its blended pixels
        // are all counted.
        backend_->DrawQuad(0, c.rect, {1, 0, 0, 0.5f});
        backend_->SetClip(std::nullopt);
        backend_->Flush();
        EXPECT_EQ(backend_->filledPixels() - before, c.pixels);
    }
    // A triangle cut by two edges: the right triangle of legs 16 over the target's top-left half.
    const std::int64_t before = backend_->filledPixels();
    // The slanted edge runs along x + y = 16, so what lies on the target is half of the 256
    // pixels. The 128 is the exact area of the cut shape; counting pixel centres would give 120 or
    // 136, depending on how those on the edge are treated.
    const Vertex triangle[3] = {{{-16, 0}, {1, 1, 1, 1}, {}}, {{16, 0}, {1, 1, 1, 1}, {}}, {{-16, 32}, {1, 1, 1, 1}, {}}};
    const int indices[3] = {0, 1, 2};
    backend_->DrawTriangles(0, triangle, indices);
    backend_->Flush();
    EXPECT_EQ(backend_->filledPixels() - before, 128);
}

// Draws are grouped by label, texture size and whether they blend, so "tree" appears twice: its
// half-transparent quad is kept apart from the opaque ones.
TEST_F(SdlRenderBackendTest, BreakdownAddsUpWhatEachKindOfDrawFilled) {
    const TextureHandle red = Solid({255, 0, 0, 255});
    EXPECT_FALSE(backend_->wantsDrawLabels()) << "off by default";
    // Set before the breakdown is on, so this label must not turn up in the list below.
    backend_->SetDrawLabel("ignored while off");
    backend_->SetFillBreakdown(true);
    backend_->SetCountFill(true);
    EXPECT_TRUE(backend_->wantsDrawLabels());
    // Two equal frames show that the figures add up across frames and are not reset by BeginFrame,
    // hence the factor 2 in the expected values.
    for (int frame = 0; frame < 2; ++frame) {
        backend_->BeginFrame();
        backend_->Clear({0.0f, 0.0f, 1.0f, 1.0f});
        backend_->SetDrawLabel("hidden");
        backend_->DrawQuad(0, {0, 0, 4, 4}, {1, 1, 0, 1});
        backend_->SetDrawLabel("sky");
        // An opaque cover of the whole target, which drops the "hidden" quad held before it.
        backend_->DrawQuad(0, {0, 0, kSize, kSize}, {0, 0, 1, 1});
        backend_->SetDrawLabel("tree");
        backend_->DrawQuad(red, {0, 0, 4, 2}, {1, 1, 1, 1});
        // Shares texture and blending with the quad before it and so can be merged with it, yet
        // both are counted as runs: 2 quads in 2 frames make 4.
        backend_->DrawQuad(red, {4, 0, 4, 2}, {1, 1, 1, 1});
        backend_->DrawQuad(red, {8, 0, 2, 2}, {1, 1, 1, 0.5f});
        // Leaves 3 x 3 = 9 pixels of the 8 x 8 quad below, and the breakdown has to report the
        // clipped area.
        backend_->SetClip(PixelRect{0, 0, 3, 3});
        backend_->SetDrawLabel("cut");
        backend_->DrawQuad(0, {0, 0, 8, 8}, {0, 1, 0, 0.5f});
        backend_->SetClip(std::nullopt);
        backend_->Flush();
    }
    struct Expected {
        const char* label;
        glm::ivec2 texture;
        bool blended;
        std::int64_t runs;
        double pixels;
    };
    // Most pixels first; the quad under the sky was dropped: listed, but it filled nothing.
    const Expected expected[] = {
        {"sky", {0, 0}, false, 2, 2.0 * kSize * kSize},
        {"tree", {2, 2}, false, 4, 2.0 * 16},
        {"cut", {0, 0}, true, 2, 2.0 * 9},
        {"tree", {2, 2}, true, 2, 2.0 * 4},
        {"hidden", {0, 0}, false, 0, 0.0},
    };
    const auto breakdown = backend_->fillBreakdown();
    // Stops the test on a wrong size, because the loop below indexes both lists with the same i.
    ASSERT_EQ(breakdown.size(), std::size(expected));
    double total = 0.0;
    for (std::size_t i = 0; i < breakdown.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(breakdown[i].label, expected[i].label);
        EXPECT_EQ(breakdown[i].textureSize, expected[i].texture);
        EXPECT_EQ(breakdown[i].blended, expected[i].blended);
        EXPECT_EQ(breakdown[i].runs, expected[i].runs);
        EXPECT_DOUBLE_EQ(breakdown[i].pixels, expected[i].pixels);
        total += breakdown[i].pixels;
    }
    // The groups come to 512 + 32 + 18 + 8 + 0 = 570 pixels, and the overall counter, switched on
    // at the same point, must agree.
    EXPECT_EQ(static_cast<std::int64_t>(total), backend_->filledPixels()) << "the same count as the total";

    // Turning the breakdown off also throws away what was gathered, so a later one would start
    // empty.
    backend_->SetFillBreakdown(false);
    EXPECT_FALSE(backend_->wantsDrawLabels());
    EXPECT_TRUE(backend_->fillBreakdown().empty());
    backend_->DrawQuad(0, {0, 0, 4, 4}, {1, 0, 0, 1});
    backend_->Flush();
    EXPECT_TRUE(backend_->fillBreakdown().empty()) << "nothing gathered while off";
}

// The colour 10, 120, 230 has a different value in each channel, so a swap of any two would show.
// White with alpha 128 over blue gives half red and half green, while blue stays full.
TEST_F(SdlRenderBackendTest, ATextureShowsTheColoursItWasGiven) {
    // Each channel lands where it belongs, and a half transparent texel blends.
    struct Case {
        std::array<std::uint8_t, 4> rgba;
        std::array<int, 3> shown;
    };
    const Case cases[] = {{{255, 0, 0, 255}, {255, 0, 0}}, {{0, 255, 0, 255}, {0, 255, 0}},
                          {{0, 0, 255, 255}, {0, 0, 255}}, {{10, 120, 230, 255}, {10, 120, 230}},
                          {{255, 255, 255, 128}, {128, 128, 255}}};
    for (const Case& c : cases) {
        const TextureHandle texture = Solid(c.rgba);
        ASSERT_NE(texture, 0u);
        backend_->BeginFrame();
        backend_->Clear({0.0f, 0.0f, 1.0f, 1.0f});
        backend_->DrawQuad(texture, {0, 0, kSize, kSize}, {1, 1, 1, 1});
        ExpectColor(PixelAt(8, 8), c.shown, "texture colour");
        backend_->DestroyTexture(texture);
    }
}

// An opaque band that spans the target from one edge lets the earlier quad be cut back to the rest
// plus one pixel under the band. With the band on rows 0 to 7, red keeps rows 7 to 15: 9 rows of
// 16 pixels.
TEST_F(SdlRenderBackendTest, AnOpaqueBandFromAnEdgeClipsWhatIsUnderIt) {
    struct Case {
        const char* what;
        glm::vec4 band;  // drawn in green over a red quad covering the target
        float alpha;
        // The first pixel lies just outside the band and the second just inside, so a cut that is
        // off by one shows as blue or as the wrong quad. The translucent case has no use for the
        // second and passes -1.
        std::array<int, 2> redPixel;
        std::array<int, 2> greenPixel;
        std::int64_t redFill;  // pixels the red quad still fills
    };
    const Case cases[] = {
        {"top half", {0, 0, kSize, 8}, 1.0f, {2, 8}, {2, 6}, kSize * 9},
        {"bottom quarter", {-2, 12, kSize + 4, 8}, 1.0f, {2, 11}, {2, 12}, kSize * 13},
        {"left side", {0, 0, 5, kSize}, 1.0f, {5, 3}, {4, 3}, (kSize - 4) * kSize},
        {"right side", {10, -1, 6, kSize + 1}, 1.0f, {9, 3}, {10, 3}, 11 * kSize},
        {"edge between pixel centres", {0, 0, kSize, 7.5f}, 1.0f, {2, 7}, {2, 6}, kSize * 10},
        {"band in the middle", {0, 4, kSize, 8}, 1.0f, {2, 2}, {2, 6}, kSize * kSize},
        {"translucent band", {0, 0, kSize, 8}, 0.5f, {2, 12}, {-1, -1}, kSize * kSize},
    };
    backend_->SetCountFill(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend_->BeginFrame();
        backend_->Clear({0.0f, 0.0f, 1.0f, 1.0f});
        backend_->DrawQuad(0, {0, 0, kSize, kSize}, {1, 0, 0, 1});
        // The red quad is still held here and not yet counted, so the difference taken after the
        // flush holds the fill of both quads.
        const std::int64_t before = backend_->filledPixels();
        const glm::vec4 band = c.band;
        backend_->DrawQuad(0, band, {0, 1, 0, c.alpha});
        backend_->Flush();
        // The band's own fill, cut to the target: the bottom band from -2 to 18 and 12 to 20 comes
        // to 16 x 4 = 64 pixels. Taking it away leaves what the red quad filled.
        const std::int64_t bandFill =
            static_cast<std::int64_t>(std::lround(std::max(0.0f, std::min(band.x + band.z, float(kSize)) - std::max(band.x, 0.0f)) *
                                                  std::max(0.0f, std::min(band.y + band.w, float(kSize)) - std::max(band.y, 0.0f))));
        EXPECT_EQ(backend_->filledPixels() - before - bandFill, c.redFill);
        if (c.alpha == 1.0f) {
            ExpectColor(PixelAt(c.redPixel[0], c.redPixel[1]), {255, 0, 0}, "left visible");
            ExpectColor(PixelAt(c.greenPixel[0], c.greenPixel[1]), {0, 255, 0}, "under the band");
        } else {
            ExpectColor(PixelAt(2, 2), {128, 128, 0}, "blended over the red");
            ExpectColor(PixelAt(c.redPixel[0], c.redPixel[1]), {255, 0, 0}, "beside the band");
        }
    }
}

// A target large enough for a quad to be drawn as its texture's pieces.
class SdlRenderBackendPiecesTest : public SoftwareTargetTest {
protected:
    // The target is 24 blocks of 4 texels each way, so the alpha functions below get block
    // coordinates from 0 to 23.
    static constexpr int kTarget = 96;
    // Drawn one texel to a pixel: SDL's software renderer filters an upright quad linearly but
    // samples triangles at the nearest texel, which agree only there.
    static constexpr int kTexels = kTarget;

    // Opens the target without starting a frame; the tests call Background or begin the frame
    // themselves.
    void SetUp() override { Open(kTarget); }

    // A texture of kTexels square whose alpha comes from alphaAt over blocks of 4x4 texels, all of
    // one loud colour, which would show where transparent texels were written unblended.
    TextureHandle Texture(const std::function<int(int, int)>& alphaAt) {
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < kTexels; ++y)
            for (int x = 0; x < kTexels; ++x) {
                // The colour is the same for every texel, even where alpha is 0. Transparent
                // texels written without blending would therefore show as pink and not pass for
                // background.
                const std::uint8_t texel[4] = {255, 40, 200,
                                               static_cast<std::uint8_t>(alphaAt(x / 4, y / 4))};
                bytes.insert(bytes.end(), texel, texel + 4);
            }
        return backend_->CreateTexture({kTexels, kTexels}, bytes);
    }

    // Starts a frame over a background of two colours, so that what shows through is told apart.
    void Background() {
        // Leaves the quad held, so a test that counts fill has to flush before it takes its
        // starting value.
        backend_->BeginFrame();
        backend_->Clear({0.0f, 0.0f, 1.0f, 1.0f});
        backend_->DrawQuad(0, {0, 0, kTarget / 2, kTarget}, {0.0f, 0.5f, 0.0f, 1.0f});
    }

    // The same quad as two triangles with their own corners: drawn as one piece, as it always was.
    void DrawUnsplit(TextureHandle texture, glm::vec4 rect, glm::vec4 color, glm::vec4 uv) {
        // The corners run clockwise from the top left. Corners a and c appear twice, so the
        // triangles share no vertices, and uv holds the left, top, right and bottom texture
        // coordinates.
        const glm::vec2 a{rect.x, rect.y}, b{rect.x + rect.z, rect.y}, c{rect.x + rect.z, rect.y + rect.w},
            d{rect.x, rect.y + rect.w};
        const Vertex vertices[6] = {{a, color, {uv.x, uv.y}}, {b, color, {uv.z, uv.y}}, {c, color, {uv.z, uv.w}},
                                    {a, color, {uv.x, uv.y}}, {c, color, {uv.z, uv.w}}, {d, color, {uv.x, uv.w}}};
        const int indices[6] = {0, 1, 2, 3, 4, 5};
        backend_->DrawTriangles(texture, vertices, indices);
    }

    std::vector<std::uint32_t> Pixels() {
        backend_->Flush();
        // One 32-bit value per pixel in rows of kTarget, so (x, y) is at y * kTarget + x, and the
        // pitch passed to SDL is four bytes per pixel.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kTarget) * kTarget);
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kTarget * 4), 0)
            << SDL_GetError();
        return pixels;
    }
};

// Draws each case twice over the same background, first unsplit and then as a quad that may be cut
// into pieces, and compares the two images. The shapes mix clear, partly transparent and opaque
// blocks; tints, a mirrored texture and a part of the texture check that the pieces follow the
// quad's colour and coordinates.
TEST_F(SdlRenderBackendPiecesTest, PiecesGiveThePixelsOfTheWholeTexture) {
    const auto block = [](int x, int y) { return x >= 6 && x < 18 && y >= 4 && y < 20 ? 255 : 0; };
    const auto hole = [](int x, int y) { return (x == 12 && y == 12) || (x >= 3 && x < 5 && y >= 15 && y < 17) ? 0 : 255; };
    // A sloping line: at x = 0 the blocks above row 8 are clear, row 8 is half transparent and the
    // rest is opaque. Every third column the line drops by one block.
    const auto hill = [](int x, int y) { return y < 8 + x / 3 ? 0 : y == 8 + x / 3 ? 128 : 255; };
    const auto frame = [](int x, int y) { return x < 4 || x >= 20 || y < 4 || y >= 20 ? 255 : y < 12 ? 0 : 60; };
    struct Case {
        const char* what;
        std::function<int(int, int)> alpha;
        glm::vec4 rect;
        glm::vec4 color;
        glm::vec4 uv;
    };
    const glm::vec4 white{1, 1, 1, 1}, all{0, 0, 1, 1};
    const Case cases[] = {
        {"opaque block in a transparent border", block, {0, 0, kTarget, kTarget}, white, all},
        {"opaque with holes", hole, {0, 0, kTarget, kTarget}, white, all},
        {"holes under a translucent tint", hole, {0, 0, kTarget, kTarget}, {1, 0.5f, 1, 0.5f}, all},
        {"hill line", hill, {0, 0, kTarget, kTarget}, {0.8f, 1, 1, 1}, all},
        {"opaque frame round a hole and a faint patch", frame, {0, 0, kTarget, kTarget}, white, all},
        {"partly off the target", hill, {-40, 24, kTarget, kTarget}, white, all},
        {"mirrored", hill, {0, 0, kTarget, kTarget}, white, {1, 0, 0, 1}},
        {"a part of the texture", frame, {0, 0, kTarget * 3 / 4, kTarget / 2}, white, {0.25f, 0, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextureHandle texture = Texture(c.alpha);
        ASSERT_NE(texture, 0u);
        Background();
        DrawUnsplit(texture, c.rect, c.color, c.uv);
        const std::vector<std::uint32_t> whole = Pixels();
        Background();
        backend_->DrawQuad(texture, c.rect, c.color, c.uv);
        const std::vector<std::uint32_t> pieces = Pixels();
        // SDL's software renderer fills triangles sampling the nearest texel with its own rounding
        // and blits upright quads with a blitter that rounds a level off, so the two may disagree
        // by a texel along the edges of the art: pixels are compared inside areas both draws
        // painted evenly. A texel drawn unblended, a missing piece or a filled hole shows there.
        for (int y = 1; y + 1 < kTarget; ++y)
            for (int x = 1; x + 1 < kTarget; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kTarget + static_cast<std::size_t>(x);
                const auto even = [&](const std::vector<std::uint32_t>& image) {
                    return image[i - 1] == image[i] && image[i + 1] == image[i] && image[i - kTarget] == image[i] &&
                           image[i + kTarget] == image[i];
                };
                // Requires evenness in both images: an edge may sit a pixel apart in the two, and
                // then just one of them is even there.
                if (!even(whole) || !even(pieces))
                    continue;
                // Goes through the four bytes of the pixel, alpha included, and allows the same 2
                // levels as ExpectColor. The assertion ends the test at the first bad pixel, so
                // one fault does not produce thousands of messages.
                for (int shift = 0; shift < 32; shift += 8) {
                    const int got = static_cast<int>((pieces[i] >> shift) & 0xFF);
                    const int want = static_cast<int>((whole[i] >> shift) & 0xFF);
                    ASSERT_LE(std::abs(got - want), 2) << "pixel " << x << "," << y << " byte " << shift / 8;
                }
            }
        backend_->DestroyTexture(texture);
    }
}

// Clear texels around the art cost no fill: the quad covers 96 x 96 = 9216 pixels, but just the
// art and its rim are sent.
TEST_F(SdlRenderBackendPiecesTest, OnlyTheArtAndOneTexelAroundItIsFilled) {
    backend_->SetCountFill(true);
    const TextureHandle block = Texture([](int x, int y) { return x >= 6 && x < 18 && y >= 4 && y < 20 ? 255 : 0; });
    Background();
    // Sends the background first, or its fill would be counted with that of the block.
    backend_->Flush();
    std::int64_t before = backend_->filledPixels();
    backend_->DrawQuad(block, {0, 0, kTarget, kTarget}, {1, 1, 1, 1});
    backend_->Flush();
    // The art is texels 24 to 71 across and 16 to 79 down.
    EXPECT_EQ(backend_->filledPixels() - before, (73 - 23) * (81 - 15));

    // A fully transparent texture draws nothing, whatever the geometry.
    const TextureHandle clear = Texture([](int, int) { return 0; });
    backend_->DrawQuad(clear, {0, 0, kTarget, kTarget}, {1, 1, 1, 1});
    const Vertex triangle[3] = {{{0, 0}, {1, 1, 1, 1}, {0, 0}}, {{90, 0}, {1, 1, 1, 1}, {1, 0}}, {{0, 90}, {1, 1, 1, 1}, {0, 1}}};
    const int indices[3] = {0, 1, 2};
    // The quad above goes by the texture's pieces, while these triangles are drawn whole; both
    // ways have to notice that no texel is visible.
    backend_->DrawTriangles(clear, triangle, indices);
    EXPECT_EQ(backend_->pendingDrawCount(), 0);
}

TEST_F(SdlRenderBackendPiecesTest, OpaqueGroundOfATextureClipsTheBandsUnderIt) {
    // A sky band over the whole target, then a strip whose lower half is opaque ground across the
    // whole width: the band is only filled where the strip's sky part still lets it show.
    const TextureHandle strip = Texture([](int, int y) { return y < 10 ? 0 : y == 10 ? 128 : 255; });
    backend_->SetCountFill(true);
    backend_->BeginFrame();
    backend_->Clear({0.0f, 0.0f, 0.0f, 1.0f});
    backend_->DrawQuad(0, {0, 0, kTarget, kTarget}, {0.0f, 0.0f, 1.0f, 1.0f});
    backend_->DrawQuad(strip, {0, 0, kTarget, kTarget}, {1, 1, 1, 1});
    // Both quads are still held here, so the difference includes the blue band after the strip has
    // cut it back.
    const std::int64_t before = backend_->filledPixels();
    const std::vector<std::uint32_t> pixels = Pixels();
    // Texel rows 0..39 are clear, 40..43 half transparent: the strip blends rows 39..44 and writes
    // its ground from row 45 opaque; the band keeps the rows above it and a one-pixel margin.
    EXPECT_EQ(backend_->filledPixels() - before, static_cast<std::int64_t>(kTarget) * (46 + 6 + 51));
    EXPECT_EQ(pixels[static_cast<std::size_t>(2 * kTarget + 5)], 0xFF0000FFu) << "sky shows the band";
    // The shift leaves alpha and red. The strip has full red and the band has none, so the band
    // showing here would give 0xFF00.
    EXPECT_EQ(pixels[static_cast<std::size_t>(80 * kTarget + 5)] >> 16, 0xFFFFu) << "ground shows the strip";
}

}  // namespace
}  // namespace Tamberlo::Engine
