/*
 * Checks how a texture is split into rectangles to draw, so that empty areas are left out and
 * solid ones need no blending. Images are built from an alpha function, TextureCoverage::Of() cuts
 * them into pieces, and ExpectSound() compares these texel by texel with a plain scan. That check
 * accepts any valid split; the hill and border tests add bounds on how tight it must be. Piece
 * edges are half-open: left and top belong to the piece, right and bottom do not.
 */
#include "engine/render/TextureCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tamberlo::Engine {
namespace {

// Rows follow one another without padding, four bytes a texel with alpha last.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Alpha at (x, y), edges clamped as the texture sampler does.
    int Alpha(int x, int y) const {
        // Needs at least one texel, as std::clamp is undefined when the upper bound is below the
        // lower. Clamping makes a border texel read itself outside the image, so an opaque image
        // stays opaque up to its edges.
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
};

// An image whose texels get alpha from alphaAt; the colour of transparent texels is left loud on
// purpose, so drawing them unblended would show.
Image Make(int width, int height, const std::function<int(int, int)>& alphaAt) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = 255, p[1] = static_cast<std::uint8_t>(x * 7), p[2] = static_cast<std::uint8_t>(y * 13);
            p[3] = static_cast<std::uint8_t>(alphaAt(x, y));
        }
    return image;
}

// Rows count downwards, so a larger result is a lower hill. Over 400 columns the sine reaches both
// its extremes, so the line runs between rows 20 and 40.
int HillTop(int x) {
    return 30 + static_cast<int>(std::lround(10.0 * std::sin(x / 60.0)));
}

// Texels at or below the hill line are opaque, with a half-transparent line along it.
Image Hill() {
    return Make(400, 80, [](int x, int y) { return y < HillTop(x) ? 0 : y == HillTop(x) ? 128 : 255; });
}

// Every sample over a texel reads its 3x3 neighbourhood at most: one showing anything must be in a
// piece, and one in an opaque piece must read fully opaque texels only; pieces stay inside the
// texture and do not overlap.
void ExpectSound(const Image& image, const TextureCoverage& coverage) {
    // Holds the index of the piece owning each texel, or -1 for none. Overlaps are found while the
    // pieces are entered, gaps in the scan afterwards.
    std::vector<int> owner(static_cast<std::size_t>(image.width) * image.height, -1);
    const auto& pieces = coverage.pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TextureCoverage::Piece& p = pieces[i];
        // Must hold before the loops below write to owner, since a piece outside the texture would
        // index past the vector. A failed ASSERT leaves only this helper, and the caller goes on
        // with its own checks.
        ASSERT_TRUE(p.left >= 0 && p.top >= 0 && p.right <= image.width && p.bottom <= image.height &&
                    p.left < p.right && p.top < p.bottom)
            << "piece " << i;
        for (int y = p.top; y < p.bottom; ++y)
            for (int x = p.left; x < p.right; ++x) {
                int& slot = owner[static_cast<std::size_t>(y) * image.width + x];
                ASSERT_EQ(slot, -1) << "pieces " << slot << " and " << i << " overlap at " << x << "," << y;
                slot = static_cast<int>(i);
            }
    }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // A solid texel beside a transparent one ends up shown but not opaque, because a
            // sample near their border mixes the two.
            bool shown = false, opaque = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int alpha = image.Alpha(x + dx, y + dy);
                    shown = shown || alpha != 0;
                    opaque = opaque && alpha == 255;
                }
            const int slot = owner[static_cast<std::size_t>(y) * image.width + x];
            // Checked one way only: a texel that shows nothing may still lie in a blended piece,
            // where it leaves no trace.
            if (shown) {
                ASSERT_NE(slot, -1) << "texel " << x << "," << y << " shows but is in no piece";
            }
            if (slot >= 0 && pieces[static_cast<std::size_t>(slot)].opaque) {
                ASSERT_TRUE(opaque) << "texel " << x << "," << y << " is drawn unblended but reads transparency";
            }
        }
}

TEST(TextureCoverageTest, PiecesHoldEveryShownTexelAndOpaqueOnesReadOnlyOpaqueTexels) {
    struct Case {
        std::string what;
        Image image;
        bool whole;
        bool opaque;
        bool nothing;
    };
    // A fixed start and unsigned arithmetic, which wraps by definition, give the same noise in
    // each run. The lambda holds the seed by reference, so it advances even through the copy that
    // std::function keeps.
    std::uint32_t seed = 12345;
    // Noise over the right half only, so the left half is left out whatever the draw.
    const auto noise = [&seed](int x, int) {
        if (x < 150)
            return 0;
        seed = seed * 1664525u + 1013904223u;
        // Taken from the high bits, as the low bits of such a generator repeat in short cycles.
        // One value in four gives 0, one 100 and two 255, so about half the noise is opaque.
        const std::uint32_t pick = (seed >> 24) % 4;
        return pick == 0 ? 0 : pick == 1 ? 100 : 255;
    };
    // In the image with a hole each texel shows, since the hole reads opaque neighbours; the
    // pieces cover it all, yet whole() is false because they are several. The stripes go the other
    // way: rows 4, 10 and so on read only transparency and could be left out, but the result is
    // one blended piece over everything.
    const std::vector<Case> cases = {
        {"fully transparent", Make(60, 30, [](int, int) { return 0; }), false, false, true},
        {"fully opaque", Make(200, 30, [](int, int) { return 255; }), true, true, false},
        {"one opaque texel", Make(1, 1, [](int, int) { return 255; }), true, true, false},
        {"one transparent texel", Make(1, 1, [](int, int) { return 0; }), false, false, true},
        {"hill strip", Hill(), false, false, false},
        {"opaque with a hole", Make(100, 40, [](int x, int y) { return x == 50 && y == 20 ? 0 : 255; }), false, false,
         false},
        {"block in a transparent border",
         Make(100, 60, [](int x, int y) { return x >= 20 && x < 80 && y >= 10 && y < 50 ? 255 : 0; }), false, false,
         false},
        {"half transparent everywhere", Make(150, 20, [](int, int) { return 128; }), true, false, false},
        {"stripes busier than a column may hold", Make(120, 57, [](int, int y) { return (y / 3) % 2 ? 0 : 255; }),
         true, false, false},
        {"noise", Make(300, 90, noise), false, false, false},
        {"thin shown line at the right edge", Make(500, 10, [](int x, int) { return x == 499 ? 40 : 0; }), false,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextureCoverage coverage = TextureCoverage::Of({c.image.width, c.image.height}, c.image.rgba);
        ExpectSound(c.image, coverage);
        EXPECT_EQ(coverage.whole(), c.whole);
        EXPECT_EQ(coverage.opaque(), c.opaque);
        EXPECT_EQ(coverage.pieces().empty(), c.nothing);
    }
}

TEST(TextureCoverageTest, HillStripLeavesOutTheSkyAndDrawsTheGroundUnblended) {
    const Image hill = Hill();
    const TextureCoverage coverage = TextureCoverage::Of({hill.width, hill.height}, hill.rgba);
    // highest is the smallest row and lowest the largest, here 20 and 40.
    int highest = hill.height, lowest = 0;
    for (int x = 0; x < hill.width; ++x) highest = std::min(highest, HillTop(x)), lowest = std::max(lowest, HillTop(x));
    std::int64_t blended = 0;
    for (const TextureCoverage::Piece& p : coverage.pieces()) {
        // The row just above the highest point reads the hill line below it, so it has to be
        // drawn.
        EXPECT_GE(p.top, highest - 1) << "a piece reaches into the sky above the hills";
        if (!p.opaque)
            blended += static_cast<std::int64_t>(p.right - p.left) * (p.bottom - p.top);
    }
    // Below the lowest point of the hill line every texel is in an opaque piece.
    for (const TextureCoverage::Piece& p : coverage.pieces()) {
        if (!p.opaque) {
            // Row 41 can still read the half-transparent line at row 40, while from row 42 on
            // texels read only opaque ones. bottom is exclusive, hence lowest + 2 = 42.
            EXPECT_LE(p.bottom, lowest + 2) << "blended piece reaching into the ground";
        }
    }
    // The blended band follows the hill line column by column, well under the band between its
    // highest and lowest points.
    EXPECT_LT(blended, static_cast<std::int64_t>(hill.width) * (lowest - highest + 3) / 2);
}

TEST(TextureCoverageTest, TransparentBorderIsTrimmedToOneTexelAroundTheArt) {
    const Image block = Make(100, 60, [](int x, int y) { return x >= 20 && x < 80 && y >= 10 && y < 50 ? 255 : 0; });
    const TextureCoverage coverage = TextureCoverage::Of({block.width, block.height}, block.rgba);
    ASSERT_FALSE(coverage.pieces().empty());
    int left = block.width, top = block.height, right = 0, bottom = 0;
    for (const TextureCoverage::Piece& p : coverage.pieces())
        left = std::min(left, p.left), top = std::min(top, p.top), right = std::max(right, p.right),
        bottom = std::max(bottom, p.bottom);
    // The art fills columns 20 to 79 and rows 10 to 49. Columns 19 and 80 read its edge and must
    // be kept; with an exclusive right that gives 19 and 81, and likewise 9 and 51 for the rows.
    EXPECT_EQ(left, 19);
    EXPECT_EQ(top, 9);
    EXPECT_EQ(right, 81);
    EXPECT_EQ(bottom, 51);
}

TEST(TextureCoverageTest, BadSizesGiveNothingOrTheWholeTextureBlended) {
    const std::vector<std::uint8_t> short_(10, 255);
    // A 4 by 4 texture needs 64 bytes and gets 10. With its pixels unknown, all of it is drawn and
    // blended. A side of zero or less leaves nothing to draw, whatever the data.
    const TextureCoverage wrongLength = TextureCoverage::Of({4, 4}, short_);
    ASSERT_EQ(wrongLength.pieces().size(), 1u);
    EXPECT_EQ(wrongLength.pieces().front(), (TextureCoverage::Piece{0, 0, 4, 4, false}));
    EXPECT_TRUE(wrongLength.whole());
    EXPECT_FALSE(wrongLength.opaque());
    EXPECT_TRUE(TextureCoverage::Of({0, 4}, {}).pieces().empty());
    EXPECT_TRUE(TextureCoverage::Of({-3, 2}, short_).pieces().empty());
}

}  // namespace
}  // namespace Tamberlo::Engine
