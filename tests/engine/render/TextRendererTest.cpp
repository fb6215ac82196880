#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/PixelKeepingBackend.h"

namespace Tamberlo::Engine {
namespace {

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(FontCache::kDefaultRegularPath))
            GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    }
    // Counts the pixels of a column range that are mostly one colour.
    static int CountColour(const RgbaImage& image, int x0, int x1, glm::u8vec3 colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = x0; x < x1; ++x) {
                const glm::u8vec4 p = image.At(x, y);
                if (p.a > 200 && glm::u8vec3(p) == colour)
                    ++count;
            }
        return count;
    }

    FontCache fonts;
    PixelKeepingBackend backend;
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
    const glm::ivec2 wrapped = text.Measure("one two three four", 24, FontStyle::Regular, wide.x / 2);
    EXPECT_LE(wrapped.x, wide.x / 2);
    EXPECT_GT(wrapped.y, wide.y);
    EXPECT_EQ(text.Measure("", 24), glm::ivec2(0, 0));
}

TEST_F(TextRendererTest, DrawsEachRunInItsColour) {
    const RgbaImage image =
        text.RenderImage("<color=#ff0000>MMM</color>MMM", 40, glm::vec3(0.0f, 0.0f, 1.0f));
    ASSERT_FALSE(image.empty());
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
    EXPECT_EQ(text.size(), 5);

    text.Draw("Go", 30, {1, 1, 1, 0.25f}, {10, 20});
    EXPECT_EQ(text.size(), 5) << "fading is done by the vertex colour";
    ASSERT_EQ(backend.records().size(), 1u);
    EXPECT_EQ(backend.records()[0].texture, a);
    EXPECT_FLOAT_EQ(backend.records()[0].vertices[0].color.a, 0.25f);
    EXPECT_EQ(backend.records()[0].vertices[0].position, glm::vec2(10, 20));
}

TEST_F(TextRendererTest, TextsNotDrawnForAWhileAreFreed) {
    text.Texture("old", 20, {1, 1, 1});
    for (int frame = 0; frame <= TextRenderer::kUnusedFrames + 1; ++frame) {
        text.Texture("timer", 20, {1, 1, 1});
        text.EndFrame();
    }
    EXPECT_EQ(text.size(), 1);
    EXPECT_EQ(backend.textureCount(), 1);
}

TEST_F(TextRendererTest, AMissingFontIsReportedAndDrawsNothing) {
    LogCapture log;
    fonts.SetPath(FontStyle::Bold, "/nonexistent/font.ttf");
    EXPECT_EQ(text.Texture("Title", 40, {1, 1, 1}, FontStyle::Bold).handle, 0u);
    EXPECT_EQ(text.Texture("Title", 40, {1, 1, 1}, FontStyle::Bold).handle, 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/font.ttf"));
    EXPECT_NE(text.Texture("Body", 40, {1, 1, 1}).handle, 0u) << "the other face still works";
}

}  // namespace
}  // namespace Tamberlo::Engine
