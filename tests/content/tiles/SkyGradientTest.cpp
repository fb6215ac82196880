/*
 * Checks the two ways SkyGradient arrives at a list of vertical colour bands. Resolve flattens
 * overlapping layers, given back to front, into bands that can be drawn as one gradient;
 * ReadBackdrop takes the gradient rectangle out of an SVG text and returns its bands with the
 * remaining picture. Both return an empty optional when the input cannot be expressed exactly that
 * way, and the refusal tests matter as much as the others, since a wrong acceptance would change
 * how a sky looks. Bands run from top to bottom with y pointing up.
 */
#include "content/tiles/SkyGradient.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tamberlo {
namespace {

using Band = SkyGradient::Band;
using Layer = SkyGradient::Layer;

// All three are opaque, as Resolve refuses a layer it could be seen through.
constexpr glm::vec4 kTop{0.2f, 0.4f, 0.8f, 1}, kMiddle{0.6f, 0.8f, 0.9f, 1}, kLow{0.9f, 0.9f, 1.0f, 1};

void ExpectBands(const std::vector<Band>& actual, const std::vector<Band>& expected) {
    // A fatal assertion in a helper leaves only the helper, so it guards the indexing below while
    // the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("band " + std::to_string(i));
        EXPECT_NEAR(actual[i].top, expected[i].top, 1e-5f);
        EXPECT_NEAR(actual[i].bottom, expected[i].bottom, 1e-5f);
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual[i].topColor[c], expected[i].topColor[c], 1e-5f) << "top colour " << c;
            EXPECT_NEAR(actual[i].bottomColor[c], expected[i].bottomColor[c], 1e-5f) << "bottom colour " << c;
        }
    }
}

// The default extent is wider than the picture's -80 to 80, so in a mixed list the picture sets
// the resolved width.
Layer Flat(float top, float bottom, glm::vec4 color, float left = -400, float right = 400) {
    return {left, right, {{top, bottom, color, color}}};
}

// The resolved width is the part all layers share. In the first case the picture hides everything
// from 12 to -4, so the small overlaps of the flat bands vanish and only 45 to 12 and -4 to -96
// remain of them. In the last, 10 to 5 and 5 to 2 become one band, while nothing fills 2 to 0.
TEST(SkyGradientTest, LaterLayersShowInFrontAndJoinedBandsStayWhole) {
    struct Case {
        const char* what;
        std::vector<Layer> layers;
        std::vector<Band> bands;
        float left, right;
    };
    // Its two gradients meet at 2 in the same colour. When a flat band covers 5 to 0, each is cut,
    // and the cut end takes the colour the gradient has there: at 5 the upper one is (12 - 5) / 10
    // = 0.7 of the way down.
    const Layer picture{-80, 80, {{12, 2, kTop, kMiddle}, {2, -4, kMiddle, kLow}}};
    const Case cases[] = {
        {"bands behind a picture, as the episode skies are made",
         {Flat(45, 11.95f, kTop), Flat(12, 3.95f, kMiddle), Flat(4, -96, kLow), picture},
         {{45, 12, kTop, kTop}, {12, 2, kTop, kMiddle}, {2, -4, kMiddle, kLow}, {-4, -96, kLow, kLow}},
         -80, 80},
        {"a band drawn last covers the middle of a gradient",
         {picture, Flat(5, 0, kLow)},
         {{12, 5, kTop, Engine::GradientRenderer::ColorAt(picture.bands[0], 5)}, {5, 0, kLow, kLow},
          {0, -4, Engine::GradientRenderer::ColorAt(picture.bands[1], 0), kLow}},
         -80, 80},
        {"flat bands of one colour join up; a gap stays open",
         {Flat(10, 5, kTop), Flat(5, 2, kTop), Flat(0, -3, kLow)},
         {{10, 2, kTop, kTop}, {0, -3, kLow, kLow}},
         -400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto resolved = SkyGradient::Resolve(c.layers);
        ASSERT_TRUE(resolved.has_value());
        ExpectBands(resolved->bands, c.bands);
        EXPECT_EQ(resolved->left, c.left);
        EXPECT_EQ(resolved->right, c.right);
    }
}

// Each list breaks one condition: full opacity, bands whose top is above their bottom (here 1 and
// 2), and a shared width. The two layers side by side meet only at x = 0, which leaves no width.
TEST(SkyGradientTest, SkiesThatCannotBeOneGradientAreRefused) {
    struct Case {
        const char* what;
        std::vector<Layer> layers;
    };
    const Case cases[] = {
        {"no layers", {}},
        {"a translucent band", {Flat(4, 0, kTop), Flat(2, 1, {1, 1, 1, 0.5f})}},
        {"a layer with nothing in it", {Flat(4, 0, kTop), Layer{-1, 1, {{1, 2, kLow, kLow}}}}},
        {"layers side by side", {Flat(4, 0, kTop, -10, 0), Flat(4, 0, kLow, 0, 10)}},
    };
    for (const Case& c : cases) EXPECT_FALSE(SkyGradient::Resolve(c.layers).has_value()) << c.what;
}

// The rectangle fills the whole view box and is painted first, which makes it a backdrop; the
// circle after it has to survive in the rest. The tests below derive their variants from this text
// by replacement, so changing its wording can break their search strings.
const char* const kSky =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 200 100\">\n"
    "  <!-- the sky -->\n"
    "  <defs>\n"
    "    <linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
    "      <stop offset=\"0\" stop-color=\"#336699\"/>\n"
    "      <stop offset=\"0.6\" stop-color=\"#ffffff\"/>\n"
    "      <stop offset=\"1\" stop-color=\"#000\"/>\n"
    "    </linearGradient>\n"
    "  </defs>\n"
    "  <rect width=\"200\" height=\"100\" fill=\"url(#sky)\"/>\n"
    "  <circle cx=\"20\" cy=\"20\" r=\"3\" fill=\"#ffffff\"/>\n"
    "</svg>\n";

// Replaces the first match only, and throws when there is none, so a variant that no longer fits
// the document is reported as such and not tested unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::logic_error("not in the document: " + from);
    return text.replace(at, from.size(), to);
}

TEST(SkyGradientTest, ABackdropGivesItsStopsAndThePictureWithoutIt) {
    const auto backdrop = SkyGradient::ReadBackdrop(kSky);
    ASSERT_TRUE(backdrop.has_value());
    const glm::vec4 blue{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}, white{1, 1, 1, 1}, black{0, 0, 0, 1};
    // SVG offsets count down from the top, while bands count up from the bottom as a fraction of
    // the height: the stop at 0.6 becomes 1 - 0.6 = 0.4.
    ExpectBands(backdrop->bands, {{1.0f, 0.4f, blue, white}, {0.4f, 0.0f, white, black}});
    // The rest must equal the source character for character apart from the rectangle, including
    // the blanks and line break around it.
    EXPECT_EQ(backdrop->rest, Replace(kSky, "<rect width=\"200\" height=\"100\" fill=\"url(#sky)\"/>", ""));

    // Percentages, stops inside the picture (padded flat beyond them) and a rectangle with a closing tag.
    const std::string padded = Replace(
        Replace(Replace(kSky, "offset=\"0\"", "offset=\"20%\""), "offset=\"1\"", "offset=\"80%\""),
        "fill=\"url(#sky)\"/>", "fill=\"url(#sky)\"></rect>");
    const auto inner = SkyGradient::ReadBackdrop(padded);
    ASSERT_TRUE(inner.has_value());
    // The stops at 20% and 80% land at 0.8 and 0.2, and the nearest stop's colour fills the strips
    // outside them, making four bands from three stops.
    ExpectBands(inner->bands, {{1.0f, 0.8f, blue, blue}, {0.8f, 0.4f, blue, white}, {0.4f, 0.2f, white, black},
                               {0.2f, 0.0f, black, black}});
    // Also shows that the closing tag went with the rectangle, as a leftover one would contain the
    // word.
    EXPECT_EQ(inner->rest.find("rect"), std::string::npos);

    // Colours in the short form, each digit doubled.
    const auto shortForm = SkyGradient::ReadBackdrop(Replace(kSky, "stop-color=\"#ffffff\"", "stop-color=\"#fFf\""));
    ASSERT_TRUE(shortForm.has_value());
    ExpectBands(shortForm->bands, {{1.0f, 0.4f, blue, white}, {0.4f, 0.0f, white, black}});
}

// Each case makes one edit to a document the test above shows is accepted, so the refusal can be
// put down to that edit alone.
TEST(SkyGradientTest, OtherPicturesHaveNoBackdrop) {
    struct Case {
        const char* what;
        std::string from, to;
    };
    const Case cases[] = {
        {"a shape painted before the rectangle", "<rect", "<circle r=\"1\"/><rect"},
        {"the rectangle short of the width", "<rect width=\"200\"", "<rect width=\"199\""},
        {"the rectangle moved", "<rect width", "<rect x=\"1\" width"},
        {"the rectangle half transparent", "<rect width", "<rect opacity=\"0.5\" width"},
        {"a translucent stop", "stop-color=\"#ffffff\"", "stop-color=\"#ffffff\" stop-opacity=\"0.9\""},
        {"a sideways gradient", "x2=\"0\"", "x2=\"1\""},
        {"a gradient under a transform", "y2=\"1\"", "y2=\"1\" gradientTransform=\"scale(2)\""},
        {"a gradient in user space", "y2=\"1\"", "y2=\"1\" gradientUnits=\"userSpaceOnUse\""},
        {"a named colour", "stop-color=\"#ffffff\"", "stop-color=\"white\""},
        {"a view box of another size", "viewBox=\"0 0 200 100\"", "viewBox=\"0 0 100 50\""},
        {"a fill that is no gradient", "fill=\"url(#sky)\"", "fill=\"#ff0000\""},
        {"an unknown gradient", "fill=\"url(#sky)\"", "fill=\"url(#sea)\""},
        {"a rectangle left open", "fill=\"url(#sky)\"/>", "fill=\"url(#sky)\">"},
        {"a colour with an alpha digit pair", "stop-color=\"#ffffff\"", "stop-color=\"#ffffff80\""},
        {"a colour that is not hex", "stop-color=\"#ffffff\"", "stop-color=\"#fffgff\""},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(SkyGradient::ReadBackdrop(Replace(kSky, c.from, c.to)).has_value()) << c.what;
    EXPECT_FALSE(SkyGradient::ReadBackdrop("").has_value()) << "empty";
    EXPECT_FALSE(SkyGradient::ReadBackdrop("<svg width=\"10\" height=\"10\"></svg>").has_value()) << "no rectangle";
}

}  // namespace
}  // namespace Tamberlo
