/*
 * Checks the shipped sprites, vehicle layouts and episode palettes against the rules that the
 * drawings and the manifest must keep together. The suite loads one SpriteLibrary, and the tests
 * read it through Library(); none of them changes it, so their order does not matter. Two views of
 * the art are used: Text returns the SVG source for searches, and Draw rasterizes it at a chosen
 * size for pixel checks. A failure here usually means that an art file or a manifest entry needs
 * attention, and the scoped traces name which one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/art/SpriteLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/SvgRasterizer.h"

namespace Tamberlo {
namespace {

using ::testing::IsEmpty;

// Palettes and scenery are looked up for these four, so a further episode must be added here to be
// checked.
constexpr GameEpisode kEpisodes[] = {GameEpisode::E01, GameEpisode::E02, GameEpisode::E03, GameEpisode::E04};

// The shipped art, loaded once for the suite: creating 150 sprites parses every file.
class SpriteLibraryContentTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the result has to be static to
    // outlive one test. The heap copy is owned by the suite and freed in TearDownTestSuite.
    static void SetUpTestSuite() { result_ = new SpriteLibrary::LoadResult(SpriteLibrary::Load()); }
    static void TearDownTestSuite() {
        delete result_;
        result_ = nullptr;
    }
    // Valid between suite set-up and tear-down, and just when Load produced a library: the pointer
    // is not checked.
    static const SpriteLibrary& Library() { return *result_->library; }

    // Returns the SVG source as stored on disk. The name must have an entry in the library, as the
    // lookup is dereferenced directly.
    static std::string Text(const std::string& name) {
        std::ifstream in(Library().Entry(name)->file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The sprite drawn to fit within side x side pixels, its proportions kept, at least 1 px each way.
    static Engine::RgbaImage Draw(const std::string& name, int side) {
        // Example with side 64: a 100 x 50 sprite has scale 0.64 and becomes 64 x 32. A very flat
        // one of 2000 x 10 has scale 0.032, so its height rounds to 0 and is raised to 1.
        const Engine::Sprite& sprite = *Library().Get(name);
        const glm::vec2 pixels = sprite.pixelSize();
        const float scale = static_cast<float>(side) / std::max(pixels.x, pixels.y);
        const int width = std::max(1, static_cast<int>(std::lround(pixels.x * scale)));
        const int height = std::max(1, static_cast<int>(std::lround(pixels.y * scale)));
        return Engine::SvgRasterizer::Rasterize(sprite.svg(), width, height, name);
    }

    static inline SpriteLibrary::LoadResult* result_ = nullptr;
};

// Weighted brightness with the Rec. 709 factors, which add up to 1, so white gives 1 and black 0.
// Alpha is ignored and the channels are used as stored, without undoing gamma; it serves to
// compare two paints.
float Luminance(glm::vec4 c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Counts the entries independently by reading the JSON itself, then compares with the library.
// Names must be unique across the main manifest and its includes: a repeated name fails its own
// insert check.
TEST_F(SpriteLibraryContentTest, TheShippedManifestLoadsEveryEntryWithoutProblems) {
    EXPECT_THAT(result_->problems, IsEmpty());
    std::ifstream in(SpriteLibrary::DefaultManifestFile());
    // Parsing and at() throw on malformed JSON or a missing key, which GoogleTest reports as a
    // failure of this test.
    const nlohmann::json manifest = nlohmann::json::parse(in);
    std::set<std::string> names;
    for (const auto& sprite : manifest.at("sprites"))
        EXPECT_TRUE(names.insert(sprite.at("name").get<std::string>()).second) << sprite.at("name");
    // Each episode's own manifest adds its art to the same library.
    for (const auto& include : manifest.value("include", nlohmann::json::array())) {
        // Include paths are relative to the main manifest's folder. One level is followed here, so
        // an include inside an included file would not be counted.
        std::ifstream file(SpriteLibrary::DefaultManifestFile().parent_path() / include.get<std::string>());
        const nlohmann::json included = nlohmann::json::parse(file);
        for (const auto& sprite : included.at("sprites"))
            EXPECT_TRUE(names.insert(sprite.at("name").get<std::string>()).second) << sprite.at("name");
    }
    EXPECT_EQ(Library().count(), static_cast<int>(names.size()));
}

TEST_F(SpriteLibraryContentTest, EverySpriteIsASelfContainedSvgThatDrawsSomething) {
    // Captures the target of href attributes and url(...) values: href="#a" gives #a, url(#g)
    // gives #g, href="a.png" gives a.png. The optional equals sign and quote let one pattern cover
    // both forms.
    const std::regex reference(R"re((?:href|url\()\s*=?\s*["']?([^"')\s]*))re");
    for (const std::string& name : Library().Names()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::filesystem::is_regular_file(Library().Entry(name)->file));
        const Engine::Sprite* sprite = Library().Get(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->valid());
        const std::string svg = Text(name);
        EXPECT_NE(svg.find("viewBox=\""), std::string::npos);
        // Embedded raster images are ruled out as a whole, even those that carry their data
        // inline.
        EXPECT_EQ(svg.find("<image"), std::string::npos);
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), reference); it != std::sregex_iterator();
             ++it)
            EXPECT_EQ((*it)[1].str().rfind('#', 0), 0u) << "reference " << (*it)[0];

        // Has to exist before Draw so that errors logged while rasterizing are caught, and is
        // created anew for each sprite.
        Engine::LogCapture log;
        const Engine::RgbaImage image = Draw(name, 64);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
        // Any pixel with non-zero alpha counts, so this catches a sprite that parses without
        // errors but comes out blank at 64 px.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) inked += image.At(x, y).a > 0 ? 1 : 0;
        EXPECT_GT(inked, 0);
    }
}

TEST_F(SpriteLibraryContentTest, OnlyTheSkiesUseGradients) {
    for (const std::string& name : Library().Names()) {
        // The length test comes first because size() - 4 would wrap around for shorter names. For
        // a seven-letter name such as "abc_sky" the comparison starts at index 3.
        const bool sky = name.size() > 4 && name.compare(name.size() - 4, 4, "_sky") == 0;
        // Works both ways: a sky without a gradient fails just like another sprite with one. The
        // search text matches both linearGradient and radialGradient.
        EXPECT_EQ(Text(name).find("Gradient") != std::string::npos, sky) << name;
    }
}

TEST_F(SpriteLibraryContentTest, TheEightShopVehiclesHaveCompleteLayouts) {
    // The position in this list is the vehicle's index, so reordering it or the layouts breaks the
    // match between number and id.
    const char* const ids[] = {"pickup", "buggy", "4x4", "van", "rally", "monster", "tuktuk", "sports"};
    for (std::int32_t index = 0; index < 8; ++index) {
        SCOPED_TRACE(ids[index]);
        const VehicleArtLayout* layout = Library().VehicleAt(index);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->id, ids[index]);
        EXPECT_EQ(layout->body, "vehicle_" + layout->id + "_body");
        EXPECT_EQ(layout->wheel, "vehicle_" + layout->id + "_wheel");
        EXPECT_EQ(layout->preview, "vehicle_" + layout->id + "_preview");
        EXPECT_NE(Library().Entry(layout->preview), nullptr);
    }
    // One past the last shop index must give null instead of some other layout.
    EXPECT_EQ(Library().VehicleAt(8), nullptr);
    const VehicleArtLayout* police = Library().Vehicle("police");
    ASSERT_NE(police, nullptr);
    // The police car is found by id; its index of -1 keeps it out of the numbered shop range.
    EXPECT_EQ(police->index, -1);
    ASSERT_TRUE(police->lightBar.has_value());
    EXPECT_NE(Library().Get("police_lightbar"), nullptr);

    for (const VehicleArtLayout& layout : Library().vehicles()) {
        SCOPED_TRACE(layout.id);
        const Engine::Sprite* body = Library().Get(layout.body);
        const Engine::Sprite* wheel = Library().Get(layout.wheel);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(wheel, nullptr);
        // The body's box in metres around the pivot, which is the vehicle's origin.
        const glm::vec2 low = -body->pivot() * body->size();
        // With size (2, 1) and pivot (0.5, 0.5), low is (-1, -0.5) and high is (1, 0.5). The y
        // axis points up, so wheels lie at negative y and the driver at positive y.
        const glm::vec2 high = low + body->size();
        EXPECT_LT(layout.backWheel.x, 0.0f);
        EXPECT_GT(layout.frontWheel.x, 0.0f);
        // The wheels must not touch: centres at -0.8 and 0.8 with radius 0.4 leave the gap from
        // -0.4 to 0.4.
        EXPECT_LT(layout.backWheel.x + layout.wheelRadius, layout.frontWheel.x - layout.wheelRadius);
        for (glm::vec2 centre : {layout.backWheel, layout.frontWheel}) {
            EXPECT_LT(centre.y, 0.0f);
            EXPECT_GT(centre.x, low.x);
            EXPECT_LT(centre.x, high.x);
            // The tyre reaches below the body so the body never scrapes the ground first.
            EXPECT_LT(centre.y - layout.wheelRadius, low.y);
        }
        // The driver's point has to lie within the body's width, above the origin and below the
        // body's top edge.
        EXPECT_GT(layout.driver.x, low.x);
        EXPECT_LT(layout.driver.x, high.x);
        EXPECT_GT(layout.driver.y, 0.0f);
        EXPECT_LT(layout.driver.y, high.y);
    }
    EXPECT_NE(Library().Get(Library().driver().head), nullptr);
    EXPECT_NE(Library().Get(Library().driver().eyes), nullptr);
}

// The pivot is the middle of the image, so the drawn disc must be centred there too. The bounding
// box finds a shifted wheel, and the mean pixel position finds a lopsided drawing whose box is
// still centred.
TEST_F(SpriteLibraryContentTest, WheelsAreCentredInTheirImagesAndFillThem) {
    for (const VehicleArtLayout& layout : Library().vehicles()) {
        SCOPED_TRACE(layout.wheel);
        const Engine::Sprite& sprite = *Library().Get(layout.wheel);
        // A square image lets the single centre value below, taken from the width, serve for both
        // axes.
        EXPECT_EQ(sprite.pixelSize().x, sprite.pixelSize().y);
        EXPECT_EQ(sprite.pivot(), glm::vec2(0.5f));
        const Engine::RgbaImage image = Draw(layout.wheel, 200);
        // The bounds start inside out, so the first solid pixel sets all four.
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        double sumX = 0, sumY = 0, weight = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = image.At(x, y).a;
                // Skips pixels less than half opaque, so the soft edge of the outline does not
                // widen the box.
                if (alpha < 128)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                sumX += x;
                sumY += y;
                // Each solid pixel counts as 1 whatever its alpha, making sumX / weight a plain
                // average of columns.
                weight += 1;
            }
        }
        // Fatal, because the averages below divide by weight.
        ASSERT_GT(weight, 0);
        // Middle of the pixel indices: 200 columns run from 0 to 199, so it is 99.5. A disc from
        // column 2 to 197 hits it exactly.
        const double centre = (image.width() - 1) / 2.0;
        EXPECT_NEAR((left + right) / 2.0, centre, 1.0);
        EXPECT_NEAR((top + bottom) / 2.0, centre, 1.0);
        EXPECT_NEAR(sumX / weight, centre, 1.5);
        EXPECT_NEAR(sumY / weight, centre, 1.5);
        // The tyre's rim is the wheel's radius: the art reaches the image's edges.
        EXPECT_LE(left, 3);
        // Mirrors the limit on the left: with 200 columns, 196 is three short of the last one,
        // 199.
        EXPECT_GE(right, image.width() - 4);
    }
}

TEST_F(SpriteLibraryContentTest, SceneryTilesRepeatSeamlessly) {
    for (GameEpisode episode : kEpisodes) {
        const EpisodePalette* palette = Library().Palette(episode);
        ASSERT_NE(palette, nullptr) << ToString(episode);
        std::set<std::int32_t> layers;
        for (const ParallaxLayerArt& layer : palette->layers) {
            SCOPED_TRACE(layer.sprite);
            layers.insert(layer.layer);
            const Engine::Sprite& sprite = *Library().Get(layer.sprite);
            EXPECT_EQ(sprite.pivot(), glm::vec2(0.0f));
            EXPECT_FLOAT_EQ(sprite.size().x, 20.0f);
            // Draw fits the longer side, so a tile that is wider than tall is 500 px wide here.
            const Engine::RgbaImage image = Draw(layer.sprite, 500);
            // Largest difference in any channel, alpha included, between the first and last column
            // of a row. When the tile repeats these columns become neighbours, not the same
            // column, so a slope crossing the seam may differ slightly; up to 12 of 255 is
            // accepted.
            int worst = 0;
            for (int y = 0; y < image.height(); ++y) {
                const glm::ivec4 a(image.At(0, y));
                const glm::ivec4 b(image.At(image.width() - 1, y));
                for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
            }
            EXPECT_LE(worst, 12);
        }
        // The layer numbers in use are exactly these, so layer 1 must stay free of scenery in the
        // palette. Two sprites on one layer would pass, as a set keeps one copy.
        EXPECT_EQ(layers, (std::set<std::int32_t>{0, 2, 3, 4})) << ToString(episode);
    }
}

TEST_F(SpriteLibraryContentTest, EveryEpisodeHasAPaletteWithDarkerTerrainEdges) {
    std::set<std::string> names;
    for (GameEpisode episode : kEpisodes) {
        SCOPED_TRACE(ToString(episode));
        const EpisodePalette* palette = Library().Palette(episode);
        ASSERT_NE(palette, nullptr);
        names.insert(palette->name);
        EXPECT_GE(palette->colors.size(), 5u);
        EXPECT_LE(palette->colors.size(), 7u);
        EXPECT_GE(palette->skyColors.size(), 2u);
        EXPECT_FALSE(palette->decorations.empty());
        EXPECT_NE(Library().Get(palette->sky), nullptr);
        EXPECT_NE(Library().Get(palette->sun), nullptr);
        // Casting the counter relies on the surfaces being numbered from 0 without gaps.
        for (std::int32_t s = 0; s < kTerrainSurfaceCount; ++s) {
            const TerrainColors& paints = palette->Terrain(static_cast<TerrainSurface>(s));
            // The edge must be darker by more than 0.05: a fill of 0.50 needs an edge below 0.45.
            EXPECT_LT(Luminance(paints.edge), Luminance(paints.fill) - 0.05f)
                << ToString(static_cast<TerrainSurface>(s));
            EXPECT_EQ(paints.fill.a, 1.0f);
        }
        // The sky's stops in the manifest are the ones its art uses, in order.
        const std::string svg = Text(palette->sky);
        // Each search starts where the previous stop was found, which enforces the order. Once a
        // stop is missing, from is npos and the later searches fail as well, so the first reported
        // colour is the one to look at.
        std::size_t from = 0;
        for (glm::vec4 stop : palette->skyColors) {
            // Room for the hash sign, six hex digits and the closing zero; channels must therefore
            // lie within 0 to 1.
            char hex[8];
            // A channel of 0.5 gives 127.5, which rounds to 128 and prints as 80. Digits are lower
            // case, so the SVG must write its stop colours the same way to match.
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(std::lround(stop.r * 255)),
                          static_cast<int>(std::lround(stop.g * 255)),
                          static_cast<int>(std::lround(stop.b * 255)));
            from = svg.find(std::string("stop-color=\"") + hex + "\"", from);
            EXPECT_NE(from, std::string::npos) << hex;
        }
    }
    // Four episodes and four expected names, so no two episodes may share one.
    EXPECT_EQ(names, (std::set<std::string>{"YELLOWSTONE", "ARIZONA", "PARIS", "MIAMI"}));
}

TEST_F(SpriteLibraryContentTest, InterfaceArtMeetsItsTouchAndSliceSizes) {
    for (const char* name : {"ui_pedal_back", "ui_pedal_front", "ui_boost"}) {
        const glm::vec2 pixels = Library().Get(name)->pixelSize();
        EXPECT_GE(pixels.x, 140.0f) << name;
        EXPECT_GE(pixels.y, 140.0f) << name;
    }
    for (const char* name : {"ui_panel", "ui_button", "ui_coin_badge"}) {
        const SpriteEntry* entry = Library().Entry(name);
        ASSERT_NE(entry, nullptr) << name;
        ASSERT_TRUE(entry->border.has_value()) << name;
        // Border x and z are taken across the width, y and w down the height. A 64 px wide panel
        // with 20 px on each side keeps a middle of 24 px.
        const glm::vec2 pixels = Library().Get(name)->pixelSize();
        // A border that leaves no middle would stretch the corners.
        EXPECT_LT(entry->border->x + entry->border->z, pixels.x) << name;
        EXPECT_LT(entry->border->y + entry->border->w, pixels.y) << name;
    }
    const Engine::Sprite& frame = *Library().Get("ui_boost_tank_frame");
    const Engine::Sprite& fill = *Library().Get("ui_boost_tank_fill");
    // The fill has to be smaller than the frame both ways, so that the frame can surround it.
    EXPECT_LT(fill.pixelSize().x, frame.pixelSize().x);
    EXPECT_LT(fill.pixelSize().y, frame.pixelSize().y);
}

}  // namespace
}  // namespace Tamberlo
