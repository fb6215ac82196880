/*
 * Checks how SVG text becomes pixels: the size read from the document, the colours and edges drawn
 * at a requested size, and the result when drawing fails. A failure doesn't throw; it yields an
 * image in the placeholder colour and an error in the log, so those tests look at both. A
 * LogCapture has to exist before the call whose messages it is meant to hold. The file test goes
 * through RasterizeFile and expects the same results from a path.
 */
#include "engine/render/SvgRasterizer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/RenderTestArt.h"

namespace Tamberlo::Engine {
namespace {

constexpr glm::u8vec4 kRed{255, 0, 0, 255};
constexpr glm::u8vec4 kBlue{0, 0, 255, 255};
// Uncovered pixels are compared on all four channels, so they must have zero colour as well as
// zero alpha.
constexpr glm::u8vec4 kClear{0, 0, 0, 0};

TEST(SvgRasterizerTest, ReadsTheDocumentSize) {
    const auto size = SvgRasterizer::IntrinsicSize(TestArt::kTwoSquares, "two squares");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, glm::vec2(40.0f, 20.0f));

    // With no width or height attribute, the size comes from the last two viewBox numbers, 30 and
    // 12.
    const auto viewBoxOnly = SvgRasterizer::IntrinsicSize(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30 12"><rect width="30" height="12"/></svg>)",
        "vb");
    ASSERT_TRUE(viewBoxOnly.has_value());
    EXPECT_EQ(*viewBoxOnly, glm::vec2(30.0f, 12.0f));
}

TEST(SvgRasterizerTest, DrawsExpectedColoursWithSharpEdgesAtOneAndTwoTimes) {
    struct Case {
        int scale;
    };
    for (const Case c : {Case{1}, Case{2}}) {
        // Sample points grow with the output, so both runs probe the same places in the drawing.
        // At scale 2 the red-blue border at x = 20 falls between pixel columns 39 and 40.
        const int s = c.scale;
        LogCapture log;
        const RgbaImage image = SvgRasterizer::Rasterize(TestArt::kTwoSquares, 40 * s, 20 * s, "two squares");
        // ASSERT ends the test on a wrong size, before At() is asked for pixels the image may not
        // have.
        ASSERT_EQ(image.width(), 40 * s);
        ASSERT_EQ(image.height(), 20 * s);
        EXPECT_EQ(image.At(5 * s, 5 * s), kRed) << "scale " << s;
        EXPECT_EQ(image.At(30 * s, 5 * s), kBlue) << "scale " << s;
        EXPECT_EQ(image.At(30 * s, 15 * s), kClear) << "scale " << s;
        // The shapes end on whole pixels, so the pixels on both sides of each edge are pure.
        EXPECT_EQ(image.At(20 * s - 1, 2), kRed) << "scale " << s;
        EXPECT_EQ(image.At(20 * s, 2), kBlue) << "scale " << s;
        EXPECT_EQ(image.At(30 * s, 10 * s - 1), kBlue) << "scale " << s;
        EXPECT_EQ(image.At(30 * s, 10 * s), kClear) << "scale " << s;
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST(SvgRasterizerTest, HalfCoveredPixelsKeepTheirColourWithPartialAlpha) {
    const RgbaImage image = SvgRasterizer::Rasterize(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="1"><rect width="1.5" height="1" fill="#00ff00"/></svg>)",
        4, 1, "half");
    // The rectangle ends at x = 1.5, so pixel 1 is half covered: alpha is about 0.5 * 255 = 127.5.
    // Premultiplied output would bring green down to about 128 too, while straight alpha keeps it
    // at 255.
    const glm::u8vec4 edge = image.At(1, 0);
    EXPECT_EQ(edge.g, 255) << "straight alpha: the colour is not darkened";
    EXPECT_NEAR(edge.a, 128, 2);
}

TEST(SvgRasterizerTest, BadDocumentsGiveThePlaceholderAndAnErrorNamingThem) {
    struct Case {
        const char* name;
        const char* svg;
    };
    const Case cases[] = {
        {"not xml", "this is not an svg"},
        {"truncated", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const RgbaImage image = SvgRasterizer::Rasterize(c.svg, 8, 6, "broken.svg");
        // The placeholder keeps the requested 8 x 6 size, so callers get the dimensions they asked
        // for even on failure. The first and last pixels are then sampled as opposite corners.
        ASSERT_EQ(image.width(), 8) << c.name;
        ASSERT_EQ(image.height(), 6) << c.name;
        EXPECT_EQ(image.At(0, 0), SvgRasterizer::kPlaceholderColor) << c.name;
        EXPECT_EQ(image.At(7, 5), SvgRasterizer::kPlaceholderColor) << c.name;
        // Exactly one error per bad document: a second message for the same failure would also
        // break this.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not rasterise SVG 'broken.svg'")) << c.name;
    }
}

TEST(SvgRasterizerTest, RefusesSizesOutsideTheLimit) {
    LogCapture log;
    // A width of 0 can't be kept as the image size, so the result is 1 pixel wide instead, in the
    // placeholder colour.
    const RgbaImage image = SvgRasterizer::Rasterize(TestArt::kTwoSquares, 0, 20, "two squares");
    EXPECT_EQ(image.width(), 1);
    EXPECT_EQ(image.At(0, 0), SvgRasterizer::kPlaceholderColor);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "outside 1.."));
}

TEST(SvgRasterizerTest, FilesAreReadAndMissingOnesReported) {
    // The process id in the directory name keeps test processes running at the same time from
    // sharing files.
    const auto dir =
        std::filesystem::temp_directory_path() / ("tamberlo_svg_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "squares.svg";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before RasterizeFile opens it.
    std::ofstream(path) << TestArt::kTwoSquares;
    EXPECT_EQ(SvgRasterizer::RasterizeFile(path.string(), 40, 20).At(5, 5), kRed);

    LogCapture log;
    const std::string missing = (dir / "missing.svg").string();
    EXPECT_EQ(SvgRasterizer::RasterizeFile(missing, 4, 4).At(1, 1), SvgRasterizer::kPlaceholderColor);
    EXPECT_TRUE(log.Contains(LogLevel::Error, missing));
    // The checks above are EXPECTs, which carry on after a failure, so the directory is still
    // removed when one of them fails.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Tamberlo::Engine
