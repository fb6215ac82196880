/*
 * Checks how a JSON sprite manifest becomes a library of sprites, vehicle layouts and episode
 * palettes. Each test writes its manifest into its own fixture folder, passes the path to
 * SpriteLibrary::Load or Install, and compares the library and the list of problems that come
 * back. The expected sizes follow from the fixture art: box.svg is 100 x 50 px and wheel.svg is 60
 * x 60 px. Faults come back as text with file, line and column, next to a library that can still
 * be used, so the tests look at both.
 */
#include "content/art/SpriteLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/art/SpriteFixtureFolder.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Log.h"

namespace Tamberlo {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Testing::SpriteFixtureFolder;

// A manifest without faults, so tests may expect an empty problem list. Its numbers have to agree
// with the art: box at 50 px per unit is 100 / 50 = 2 m by 50 / 50 = 1 m, the bodySize of both
// vehicles, and wheel at 100 px per unit is 0.6 m across, twice the wheelRadius of 0.3. Changing a
// scale alone would make loading report a mismatch. The cart leaves out lightBar, and the patrol
// leaves out index and preview, to cover the optional fields.
constexpr const char* kGoodManifest = R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 50, "pivot": [0.25, 0], "border": [10, 5, 10, 5]},
  {"name": "wheel", "file": "wheel.svg", "pixelsPerUnit": 100},
  {"name": "sized", "file": "box.svg", "size": [4, 2]}
],
"driver": {"head": "wheel", "eyes": "box", "eyesOffset": [0.1, -0.05]},
"vehicles": [
  {"id": "cart", "index": 0, "body": "box", "wheel": "wheel", "preview": "sized", "bodySize": [2, 1],
   "backWheel": [-0.5, -0.4], "frontWheel": [0.6, -0.4], "wheelRadius": 0.3, "driver": [0.1, 0.3]},
  {"id": "patrol", "body": "box", "wheel": "wheel", "bodySize": [2, 1], "backWheel": [-0.5, -0.4],
   "frontWheel": [0.5, -0.4], "wheelRadius": 0.3, "driver": [0, 0.3], "lightBar": [0, 0.5]}
],
"episodes": [
  {"episode": "E02", "name": "ARIZONA", "sky": "sized", "sun": "wheel",
   "layers": [{"layer": 4, "sprite": "sized"}, {"layer": 0, "sprite": "box"}], "decorations": ["wheel"],
   "skyColors": ["#ff0000", "#00ff0080"], "palette": ["#336699"],
   "terrain": {"grass": {"fill": "#ffffff", "edge": "#000000"}, "road": {"fill": "#808080", "edge": "#404040"},
               "sand": {"fill": "#ffff00", "edge": "#888800"}, "cobbles": {"fill": "#0000ff", "edge": "#000088"}}}
]}
)";

// Follows each part of the good manifest into the library, including the values that stand in for
// fields left out.
TEST(SpriteLibraryTest, ReadsSpritesLayoutsAndPalettes) {
    SpriteFixtureFolder folder;
    const auto result = SpriteLibrary::Load(folder.WriteManifest(kGoodManifest));
    // Stops here on a fault, because the checks below would only repeat it in less clear ways.
    ASSERT_THAT(result.problems, IsEmpty());
    const SpriteLibrary& library = *result.library;
    // The matcher compares in order, so names must come back as the manifest lists them.
    EXPECT_THAT(library.Names(), ElementsAreArray({"box", "wheel", "sized"}));

    const Engine::Sprite* box = library.Get("box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->valid());
    EXPECT_EQ(box->pixelsPerUnit(), 50.0f);
    EXPECT_EQ(box->pivot(), glm::vec2(0.25f, 0.0f));
    EXPECT_EQ(box->size(), glm::vec2(2.0f, 1.0f));
    EXPECT_EQ(library.Entry("box")->border, glm::vec4(10, 5, 10, 5));
    // The manifest gives a bare file name; the entry holds it joined to the folder of the
    // manifest.
    EXPECT_EQ(library.Entry("box")->file, folder.Manifest().parent_path() / "box.svg");
    EXPECT_EQ(library.Entry("wheel")->border, std::nullopt);
    // A size in metres sets the scale from the art's own width: 100 px over 4 m.
    EXPECT_EQ(library.Get("sized")->pixelsPerUnit(), 25.0f);
    // The entry must carry the derived scale too, although this sprite's manifest record has no
    // pixelsPerUnit.
    EXPECT_EQ(library.Entry("sized")->pixelsPerUnit, 25.0f);
    EXPECT_EQ(library.Get("sized")->size(), glm::vec2(4.0f, 2.0f));

    EXPECT_EQ(library.driver().head, "wheel");
    EXPECT_EQ(library.driver().eyes, "box");
    EXPECT_EQ(library.driver().eyesOffset, glm::vec2(0.1f, -0.05f));

    const VehicleArtLayout* cart = library.VehicleAt(0);
    ASSERT_NE(cart, nullptr);
    // Compares pointers: lookup by index and lookup by id must reach the same layout object, not
    // two equal copies.
    EXPECT_EQ(cart, library.Vehicle("cart"));
    EXPECT_EQ(cart->preview, "sized");
    EXPECT_EQ(cart->bodySize, glm::vec2(2.0f, 1.0f));
    EXPECT_EQ(cart->backWheel, glm::vec2(-0.5f, -0.4f));
    EXPECT_EQ(cart->frontWheel, glm::vec2(0.6f, -0.4f));
    EXPECT_EQ(cart->wheelRadius, 0.3f);
    EXPECT_EQ(cart->driver, glm::vec2(0.1f, 0.3f));
    EXPECT_EQ(cart->lightBar, std::nullopt);
    const VehicleArtLayout* patrol = library.Vehicle("patrol");
    ASSERT_NE(patrol, nullptr);
    // A vehicle without an index gets -1, a missing preview becomes an empty string, and a missing
    // lightBar, as on the cart above, is nullopt.
    EXPECT_EQ(patrol->index, -1);
    EXPECT_EQ(patrol->preview, "");
    EXPECT_EQ(patrol->lightBar, glm::vec2(0.0f, 0.5f));
    // The patrol's own index is -1, so this makes sure that asking for -1 does not find the
    // vehicles that have no index. Index 1 is null as well, although the patrol is second in the
    // list: the lookup goes by the index field, not by position.
    EXPECT_EQ(library.VehicleAt(-1), nullptr);
    EXPECT_EQ(library.VehicleAt(1), nullptr);
    EXPECT_EQ(library.Vehicle("bus"), nullptr);

    // The manifest has a palette for E02 only, and an episode without one gives null.
    EXPECT_EQ(library.Palette(GameEpisode::E01), nullptr);
    const EpisodePalette* arizona = library.Palette(GameEpisode::E02);
    ASSERT_NE(arizona, nullptr);
    EXPECT_EQ(arizona->name, "ARIZONA");
    EXPECT_EQ(arizona->sky, "sized");
    EXPECT_EQ(arizona->sun, "wheel");
    ASSERT_EQ(arizona->layers.size(), 2u);
    // Layers stay in manifest order and are not sorted by number: layer 4 is listed first, so
    // layer 0 is the second element.
    EXPECT_EQ(arizona->layers[1].layer, 0);
    EXPECT_EQ(arizona->layers[1].sprite, "box");
    EXPECT_THAT(arizona->decorations, ElementsAreArray({"wheel"}));
    // Six hex digits give an alpha of 1, while eight carry their own: the 80 at the end of
    // #00ff0080 is 128, so alpha is 128 / 255.
    EXPECT_THAT(arizona->skyColors,
                ElementsAreArray({glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 128.0f / 255.0f)}));
    // #336699 is 51, 102 and 153 out of 255, which gives 0.2, 0.4 and 0.6.
    EXPECT_THAT(arizona->colors, ElementsAreArray({glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)}));
    EXPECT_EQ(arizona->Terrain(TerrainSurface::Road).fill,
              glm::vec4(128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1));
    // The last surface in the terrain block, with 88 in hex being 136.
    EXPECT_EQ(arizona->Terrain(TerrainSurface::Cobbles).edge, glm::vec4(0, 0, 136.0f / 255.0f, 1));
}

// A missing sprite may be asked for again and again, so the warning must come once for each name
// and not once for each call.
TEST(SpriteLibraryTest, AnUnknownNameGivesNullAndOneWarningPerName) {
    SpriteFixtureFolder folder;
    const auto result = SpriteLibrary::Load(folder.WriteManifest(kGoodManifest));
    // Starts after loading, so the capture holds only what the lookups below write.
    Engine::LogCapture log;
    EXPECT_EQ(result.library->Get("crate"), nullptr);
    EXPECT_EQ(result.library->Get("crate"), nullptr);
    EXPECT_EQ(result.library->Get("barrel"), nullptr);
    EXPECT_NE(result.library->Get("box"), nullptr);
    // Four lookups give two lines: the second request for crate adds none, barrel gets its own,
    // and box is found.
    EXPECT_THAT(log.Texts(Engine::LogLevel::Warning),
                ElementsAreArray({"No sprite named \"crate\" in the sprite library",
                                  "No sprite named \"barrel\" in the sprite library"}));
    // Entry gives null for an unknown name without logging, which the unchanged count of two lines
    // confirms.
    EXPECT_EQ(result.library->Entry("crate"), nullptr);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// One faulty manifest with all the problems that loading it must give, in order. Lines and columns
// count from 1 within text, so reformatting a manifest string moves the expected places.
struct BadManifest {
    const char* label;
    const char* text;
    std::vector<std::string> problems;  // "line:column: message", the file name added by the test
};

// Loads each faulty manifest and compares the full problem list, so an extra, missing or reordered
// message fails as well as wrong wording.
TEST(SpriteLibraryTest, ReportsEachBadValueAtItsPlace) {
    const BadManifest cases[] = {
        {"a missing file",
         R"({"sprites": [
  {"name": "box", "file": "missing.svg", "pixelsPerUnit": 100}
]})",
         {"2:27: sprite file \"missing.svg\" does not exist"}},
        {"an unknown field",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100, "colour": "red"}
]})",
         {"2:60: unknown field \"colour\""}},
        {"a pivot outside the sprite",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100, "pivot": [1.5, 0.5]}
]})",
         {"2:69: field \"pivot\" must lie within 0 to 1 on both axes, found [1.5, 0.5]"}},
        {"a pivot of one number",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100, "pivot": [0.5]}
]})",
         {"2:69: field \"pivot\" must be an array of 2 numbers, found an array"}},
        {"a name listed twice",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100},
  {"name": "box", "file": "wheel.svg", "pixelsPerUnit": 100}
]})",
         {"3:12: sprite name \"box\" is listed twice"}},
        {"a file that is no SVG",
         R"({"sprites": [
  {"name": "box", "file": "broken.svg", "pixelsPerUnit": 100}
]})",
         {"2:27: sprite file \"broken.svg\" is not a readable SVG"}},
        {"both a scale and a size",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100, "size": [1, 0.5]}
]})",
         {"2:68: give field \"pixelsPerUnit\" or field \"size\", not both"}},
        {"neither a scale nor a size",
         R"({"sprites": [
  {"name": "box", "file": "box.svg"}
]})",
         {"2:3: missing field \"pixelsPerUnit\" (or field \"size\" in metres)"}},
        {"a file outside the folder",
         R"({"sprites": [
  {"name": "box", "file": "../box.svg", "pixelsPerUnit": 100}
]})",
         {"2:27: field \"file\" must name a file inside the sprite folder, found \"../box.svg\""}},
        {"a border wider than the art",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100, "border": [60, 10, 60, 10]}
]})",
         {"2:70: field \"border\" is larger than the sprite (100 x 50 px)"}},
        {"a size off the art's proportions",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "size": [2, 2]}
]})",
         {"2:46: field \"size\" is [2, 2] m but the art's proportions give [2, 1] m"}},
        {"a vehicle naming an unknown sprite",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100},
  {"name": "wheel", "file": "wheel.svg", "pixelsPerUnit": 100}
],
"vehicles": [
  {"id": "cart", "body": "box", "wheel": "tyre", "bodySize": [1, 0.5], "backWheel": [-0.3, -0.2], "frontWheel": [0.3, -0.2], "wheelRadius": 0.3, "driver": [0, 0.2]}
]
})",
         {"6:42: field \"wheel\" names no sprite: \"tyre\""}},
        {"a vehicle whose sizes disagree with its art",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100},
  {"name": "wheel", "file": "wheel.svg", "pixelsPerUnit": 100}
],
"vehicles": [
  {"id": "cart", "body": "box", "wheel": "wheel", "bodySize": [1.2, 0.5], "backWheel": [-0.3, -0.2], "frontWheel": [0.3, -0.2], "wheelRadius": 0.25, "driver": [0, 0.2]}
]
})",
         {"6:63: field \"bodySize\" is [1.2, 0.5] m but sprite \"box\" is [1, 0.5] m",
          "6:144: field \"wheelRadius\" is 0.25 m but sprite \"wheel\" is [0.6, 0.6] m across"}},
        {"an episode with bad values",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100}
],
"episodes": [
  {"episode": "E09", "name": "X", "sky": "box", "sun": "box", "layers": [{"layer": 4, "sprite": "box"}], "skyColors": ["#ffffff", "blue"], "palette": ["#000000"], "terrain": {"grass": {"fill": "#00ff00", "edge": "#008800"}, "road": {"fill": "#000000", "edge": "#000000"}, "sand": {"fill": "#000000", "edge": "#000000"}}}
]
})",
         {"5:15: field \"episode\" names no episode: \"E09\"",
          "5:131: field \"skyColors\" element 1 must be a colour \"#rrggbb\" or \"#rrggbbaa\", found "
          "\"blue\"",
          "5:175: missing field \"cobbles\""}},
        {"a vehicle id or index listed twice",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100},
  {"name": "wheel", "file": "wheel.svg", "pixelsPerUnit": 100}
],
"vehicles": [
  {"id": "cart", "index": 0, "body": "box", "wheel": "wheel", "bodySize": [1, 0.5], "backWheel": [-0.3, -0.2], "frontWheel": [0.3, -0.2], "wheelRadius": 0.3, "driver": [0, 0.2]},
  {"id": "cart", "index": 1, "body": "box", "wheel": "wheel", "bodySize": [1, 0.5], "backWheel": [-0.3, -0.2], "frontWheel": [0.3, -0.2], "wheelRadius": 0.3, "driver": [0, 0.2]},
  {"id": "van", "index": 0, "body": "box", "wheel": "wheel", "bodySize": [1, 0.5], "backWheel": [-0.3, -0.2], "frontWheel": [0.3, -0.2], "wheelRadius": 0.3, "driver": [0, 0.2]}
]
})",
         {"7:10: vehicle id \"cart\" is listed twice", "8:26: vehicle index 0 is listed twice"}},
        {"an episode listed twice",
         R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100}
],
"episodes": [
  {"episode": "E01", "name": "X", "sky": "box", "sun": "box", "layers": [], "skyColors": ["#ffffff", "#000000"], "palette": ["#000000"], "terrain": {"grass": {"fill": "#00ff00", "edge": "#008800"}, "road": {"fill": "#000000", "edge": "#000000"}, "sand": {"fill": "#000000", "edge": "#000000"}, "cobbles": {"fill": "#000000", "edge": "#000000"}}},
  {"episode": "E01", "name": "X", "sky": "box", "sun": "box", "layers": [], "skyColors": ["#ffffff", "#000000"], "palette": ["#000000"], "terrain": {"grass": {"fill": "#00ff00", "edge": "#008800"}, "road": {"fill": "#000000", "edge": "#000000"}, "sand": {"fill": "#000000", "edge": "#000000"}, "cobbles": {"fill": "#000000", "edge": "#000000"}}}
]
})",
         {"6:15: episode E01 is listed twice"}},
    };
    for (const BadManifest& c : cases) {
        // A new folder for each case, so no manifest from an earlier case is left behind.
        SpriteFixtureFolder folder;
        const std::filesystem::path manifest = folder.WriteManifest(c.text);
        std::vector<std::string> expected;
        // Messages begin with the path of the manifest, which is known only once the folder
        // exists, so it is put in front here. The result reads as path:line:column: message.
        for (const std::string& problem : c.problems) expected.push_back(manifest.string() + ":" + problem);
        Engine::LogCapture log;
        const auto result = SpriteLibrary::Load(manifest);
        // The label is printed on failure, since the loop gives no other hint which case it was.
        EXPECT_THAT(result.problems, ElementsAreArray(expected)) << c.label;
        // Faults in the content must still leave a library to work with, never a null pointer.
        ASSERT_NE(result.library, nullptr) << c.label;
    }
}

// A sprite whose file is missing or unreadable stays in the library as an invalid one, so Get
// finds it by name and callers need not handle null.
TEST(SpriteLibraryTest, KeepsEveryListedSpriteSoAFaultyFileStillDrawsThePlaceholder) {
    SpriteFixtureFolder folder;
    const auto manifest = folder.WriteManifest(R"({"sprites": [
  {"name": "gone", "file": "missing.svg", "pixelsPerUnit": 100},
  {"name": "bad", "file": "broken.svg", "pixelsPerUnit": 100},
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100}
]})");
    // Made before loading, so the warning count at the end covers both the load and the lookups.
    Engine::LogCapture log;
    const auto result = SpriteLibrary::Load(manifest);
    // One problem each for the missing file and the broken one; neither stops box from loading.
    EXPECT_EQ(result.problems.size(), 2u);
    for (const char* name : {"gone", "bad"}) {
        const Engine::Sprite* sprite = result.library->Get(name);
        ASSERT_NE(sprite, nullptr) << name;
        // An invalid sprite is what sets a listed but faulty name apart from an unknown name, for
        // which Get returns null.
        EXPECT_FALSE(sprite->valid()) << name;
    }
    EXPECT_TRUE(result.library->Get("box")->valid());
    // The names are listed, so looking them up must not give the warning meant for unknown names.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

// Covers three rules of include: files resolve against the folder of the manifest that lists them,
// the first listing of a name wins, and an include that cannot be read is reported without losing
// the rest.
TEST(SpriteLibraryTest, IncludedManifestsAddTheirSpritesFromTheirOwnFolder) {
    SpriteFixtureFolder folder;
    std::filesystem::create_directory(folder.Manifest().parent_path() / "e02");
    folder.Write("e02/box.svg", SpriteFixtureFolder::kWheel);  // same file name, other art
    folder.Write("e02/sprites.json", R"({"sprites": [
  {"name": "e02_disc", "file": "box.svg", "pixelsPerUnit": 100},
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100}
]})");
    // Written last, after the files it includes, because Load runs at once. Nothing here creates
    // e04/sprites.json, so that include has to fail.
    const auto result = SpriteLibrary::Load(folder.WriteManifest(R"({"sprites": [
  {"name": "box", "file": "box.svg", "pixelsPerUnit": 100}
], "include": ["e02/sprites.json", "e04/sprites.json"]})"));
    const Engine::Sprite* disc = result.library->Get("e02_disc");
    ASSERT_NE(disc, nullptr);
    // The two files named box.svg differ in size, so 60 x 60 shows the one in e02 was read; the
    // one beside the main manifest would give 100 x 50.
    EXPECT_EQ(disc->pixelSize(), glm::vec2(60.0f, 60.0f)) << "read from the included manifest's folder";
    EXPECT_EQ(result.library->Get("box")->pixelSize(), glm::vec2(100.0f, 50.0f)) << "the first listing holds";
    ASSERT_EQ(result.problems.size(), 2u);
    // Problems come in include order: the repeated name in e02 first, then the absent e04
    // manifest.
    EXPECT_THAT(result.problems[0], HasSubstr("e02/sprites.json:3:"));
    EXPECT_THAT(result.problems[0], HasSubstr("listed twice"));
    EXPECT_THAT(result.problems[1], HasSubstr("e04/sprites.json"));
}

// Covers manifests that fail as a whole: loading returns one problem and an empty library, not
// null.
TEST(SpriteLibraryTest, AManifestThatCannotBeReadGivesAnEmptyLibraryAndTheReason) {
    SpriteFixtureFolder folder;
    // A null text means that no manifest is written at all.
    struct Case {
        const char* label;
        const char* text;
        std::string problem;  // after the file name
    };
    // The case without a file has to stay first. All cases share one folder, and the later ones
    // write to the same manifest path, after which the file would exist.
    const Case cases[] = {
        {"no file", nullptr, ": cannot open the file"},
        {"not an object", "[1, 2]", ":1:1: the sprite manifest must be an object, found an array"},
        {"no sprites", "{\"vehicles\": []}", ":1:1: missing field \"sprites\""},
    };
    for (const Case& c : cases) {
        const std::filesystem::path manifest = c.text ? folder.WriteManifest(c.text) : folder.Manifest();
        const auto result = SpriteLibrary::Load(manifest);
        EXPECT_THAT(result.problems, ElementsAreArray({manifest.string() + c.problem})) << c.label;
        ASSERT_NE(result.library, nullptr) << c.label;
        EXPECT_EQ(result.library->count(), 0) << c.label;
    }
    const auto broken = SpriteLibrary::Load(folder.WriteManifest("{\"sprites\": [,]}"));
    ASSERT_EQ(broken.problems.size(), 1u);
    EXPECT_THAT(broken.problems[0], ::testing::StartsWith(folder.Manifest().string() + ":1:"));
}

// Install loads the library into a registry and returns the problems; once a library is there, a
// further call leaves it alone.
TEST(SpriteLibraryTest, InstallPutsTheLibraryInTheRegistryOnce) {
    SpriteFixtureFolder folder;
    Engine::AssetRegistry registry;
    // Before any install, Find gives null.
    EXPECT_EQ(SpriteLibrary::Find(registry), nullptr);
    EXPECT_THAT(SpriteLibrary::Install(registry, folder.WriteManifest(kGoodManifest)), IsEmpty());
    SpriteLibrary* installed = SpriteLibrary::Find(registry);
    ASSERT_NE(installed, nullptr);
    // Find must return the same object that the registry holds under this name.
    EXPECT_EQ(installed, registry.Get<SpriteLibrary>("SpriteLibrary"));
    EXPECT_EQ(installed->count(), 3);

    // Reading this text would give a problem, so the empty list from the second Install shows that
    // the file was not read again. The same pointer and count show that the first library was
    // kept.
    folder.WriteManifest("not json");
    EXPECT_THAT(SpriteLibrary::Install(registry, folder.Manifest()), IsEmpty());
    EXPECT_EQ(SpriteLibrary::Find(registry), installed);
    EXPECT_EQ(installed->count(), 3);
}

}  // namespace
}  // namespace Tamberlo
