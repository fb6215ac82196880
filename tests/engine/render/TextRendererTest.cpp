/*
 * Checks how text is measured, drawn and cached as textures with real fonts, on a back end that
 * keeps the uploaded pixels so that they can be compared. Each test gets a fresh font cache, back
 * end and renderer from the fixture. The caching tests work in frames: textures are asked for
 * first, then EndFrame() ages those that were not. Loops that wait for a texture to go take their
 * length from the classes' own constants.
 */
#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/PixelKeepingBackend.h"

namespace Tamberlo::Engine {
namespace {

class TextRendererTest : public ::testing::Test {
protected:
    // A skip raised in SetUp() also keeps the test body from running, so nothing is measured
    // without the regular font.
    void SetUp() override {
        if (!std::filesystem::exists(FontCache::kDefaultRegularPath))
            GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    }
    // Counts the pixels of a column range that are mostly one colour.
    static int CountColour(const RgbaImage& image, int x0, int x1, glm::u8vec3 colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x) {
                // The RGB must match exactly, so blends with another colour are not counted, and
                // alpha above 200 leaves out the soft glyph edges. x1 is exclusive, so two ranges
                // that meet there share no column.
                const glm::u8vec4 p = image.At(x, y);
                if (p.a > 200 && glm::u8vec3(p) == colour)
                    ++count;
            }
        return count;
    }

    // Lets every face close, so the next text opens its font anew.
    void EndFontFrames() {
        // The <= makes kUnusedFrames + 1 calls, enough for a face used just before to pass its
        // limit.
        for (int i = 0; i <= FontCache::kUnusedFrames; ++i) fonts.EndFrame();
        ASSERT_EQ(fonts.openCount(), 0);
    }

    FontCache fonts;
    PixelKeepingBackend backend;
    // Declared last because it is built from the two members above; destruction runs in reverse,
    // so both outlive it.
    TextRenderer text{fonts, backend};
};

TEST_F(TextRendererTest, MeasuresLinesAndWrapsAtTheWidth) {
    const glm::ivec2 one = text.Measure("Coins", 32);
    EXPECT_GT(one.x, 60);
    EXPECT_GE(one.y, 32);
    const glm::ivec2 tagged = text.Measure("<color=#ff0000>Coins</color>", 32);
    EXPECT_EQ(tagged, one) << "tags take no room";

    const glm::ivec2 two = text.Measure("Coins\nCoins", 32);
    EXPECT_EQ(two.x, one.x);
    EXPECT_GT(two.y, one.y * 3 / 2);

    const glm::ivec2 wide = text.Measure("one two three four", 24);
    // Half of the unwrapped width cannot hold the text on one line, so it has to break and grow in
    // height.
    const glm::ivec2 wrapped = text.Measure("one two three four", 24, FontStyle::Regular, wide.x / 2);
    EXPECT_LE(wrapped.x, wide.x / 2);
    EXPECT_GT(wrapped.y, wide.y);
    EXPECT_EQ(text.Measure("", 24), glm::ivec2(0, 0));
}

TEST_F(TextRendererTest, DrawsEachRunInItsColour) {
    const RgbaImage image =
        text.RenderImage("<color=#ff0000>MMM</color>MMM", 40, glm::vec3(0.0f, 0.0f, 1.0f));
    ASSERT_FALSE(image.empty());
    // Both runs are the same three letters, so the colour changes at about half the width. A count
    // of zero for the other colour on each side shows that the tag's colour ends with the tag.
    const int half = image.width() / 2;
    EXPECT_GT(CountColour(image, 0, half, {255, 0, 0}), 50);
    EXPECT_EQ(CountColour(image, 0, half, {0, 0, 255}), 0);
    EXPECT_GT(CountColour(image, half, image.width(), {0, 0, 255}), 50);
    EXPECT_EQ(CountColour(image, half, image.width(), {255, 0, 0}), 0);
}

TEST_F(TextRendererTest, BoldIsWiderThanRegular) {
    EXPECT_GT(text.Measure("Wheel", 40, FontStyle::Bold).x, text.Measure("Wheel", 40, FontStyle::Regular).x);
}

TEST_F(TextRendererTest, CachesTexturesByTextSizeColourAndStyleButNotAlpha) {
    const TextureHandle a = text.Texture("Go", 30, {1, 1, 1}).handle;
    EXPECT_NE(a, 0u);
    EXPECT_EQ(text.Texture("Go", 30, {1, 1, 1}).handle, a);
    EXPECT_NE(text.Texture("Go", 31, {1, 1, 1}).handle, a);
    EXPECT_NE(text.Texture("Go", 30, {1, 0, 0}).handle, a);
    EXPECT_NE(text.Texture("Go", 30, {1, 1, 1}, FontStyle::Bold).handle, a);
    EXPECT_NE(text.Texture("Go!", 30, {1, 1, 1}).handle, a);
    // The first text plus one entry each for a changed size, colour, style and wording; the
    // repeated request reused the first.
    EXPECT_EQ(text.size(), 5);

    // Only the alpha differs from the first request, so the quad must use texture a and carry 0.25
    // in its vertices.
    text.Draw("Go", 30, {1, 1, 1, 0.25f}, {10, 20});
    EXPECT_EQ(text.size(), 5) << "fading is done by the vertex colour";
    ASSERT_EQ(backend.records().size(), 1u);
    EXPECT_EQ(backend.records()[0].texture, a);
    EXPECT_FLOAT_EQ(backend.records()[0].vertices[0].color.a, 0.25f);
    EXPECT_EQ(backend.records()[0].vertices[0].position, glm::vec2(10, 20));
}

TEST_F(TextRendererTest, TextsNotDrawnForAWhileAreFreed) {
    text.Texture("old", 20, {1, 1, 1});
    // Runs kUnusedFrames + 2 frames without asking for "old". The two texts differ, so neither
    // replaces the other and "old" goes by the kUnusedFrames limit alone.
    for (int frame = 0; frame <= TextRenderer::kUnusedFrames + 1; ++frame) {
        text.Texture("timer", 20, {1, 1, 1});
        text.EndFrame();
    }
    EXPECT_EQ(text.size(), 1);
    EXPECT_EQ(backend.textureCount(), 1);
}

TEST_F(TextRendererTest, ALabelChangingSizeEveryFrameKeepsOnlyItsLatestSizes) {
    // A popup growing in: the same text at a new size each frame.
    for (int size = 20; size < 60; ++size) {
        ASSERT_NE(text.Texture("LEVEL", size, {1, 1, 1}).handle, 0u);
        text.EndFrame();
        EXPECT_LE(text.size(), TextRenderer::kSupersededFrames + 1) << "at size " << size;
    }
    EXPECT_EQ(backend.textureCount(), text.size()) << "every dropped texture is freed on the back end";
    // The test never ends a font frame itself, so the faces have to age through text.EndFrame().
    EXPECT_LE(fonts.openCount(), FontCache::kUnusedFrames + 1) << "the sizes passed are closed too";
}

TEST_F(TextRendererTest, TheSameTextDrawnAtTwoSizesEveryFrameKeepsBoth) {
    const TextureHandle big = text.Texture("1", 60, {1, 1, 1}).handle;
    const TextureHandle small = text.Texture("1", 20, {1, 1, 1}).handle;
    // The small size misses only the odd frames. A gap of one frame must not count as being
    // replaced by the big size, or the text would be rebuilt at every blink.
    for (int frame = 0; frame < TextRenderer::kUnusedFrames; ++frame) {
        EXPECT_EQ(text.Texture("1", 60, {1, 1, 1}).handle, big);
        // Drawn every other frame, like a blinking hint beside a steady counter.
        if (frame % 2 == 0) {
            EXPECT_EQ(text.Texture("1", 20, {1, 1, 1}).handle, small) << "frame " << frame;
        }
        text.EndFrame();
    }
    EXPECT_EQ(text.size(), 2);
}

TEST_F(TextRendererTest, ASizeDroppedAndAskedForAgainIsRebuiltWithTheSamePixels) {
    const TextureInfo first = text.Texture("Goals", 32, {1, 0.5f, 0});
    // A copy, not a reference: the texture is dropped below and its pixels are still needed at the
    // end.
    const RgbaImage before = backend.images.at(first.handle);
    for (int frame = 0; frame <= TextRenderer::kSupersededFrames + 1; ++frame) {
        text.Texture("Goals", 33, {1, 0.5f, 0});
        text.EndFrame();
    }
    ASSERT_EQ(text.size(), 1) << "the old size went while the new one was drawn";
    // Closes the faces too, so the rebuild has to open the font again rather than reuse a loaded
    // one.
    EndFontFrames();
    const TextureInfo again = text.Texture("Goals", 32, {1, 0.5f, 0});
    ASSERT_NE(again.handle, 0u);
    EXPECT_NE(again.handle, first.handle);
    EXPECT_EQ(again.size, first.size);
    EXPECT_EQ(backend.images.at(again.handle).bytes(), before.bytes());
}

TEST_F(TextRendererTest, AMissingFontIsReportedAndDrawsNothing) {
    LogCapture log;
    fonts.SetPath(FontStyle::Bold, "/nonexistent/font.ttf");
    // Both requests give handle 0 but only one error is logged: the failure is remembered, so a
    // title drawn in every frame does not flood the log.
    EXPECT_EQ(text.Texture("Title", 40, {1, 1, 1}, FontStyle::Bold).handle, 0u);
    EXPECT_EQ(text.Texture("Title", 40, {1, 1, 1}, FontStyle::Bold).handle, 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/font.ttf"));
    EXPECT_NE(text.Texture("Body", 40, {1, 1, 1}).handle, 0u) << "the other face still works";
}

}  // namespace
}  // namespace Tamberlo::Engine
