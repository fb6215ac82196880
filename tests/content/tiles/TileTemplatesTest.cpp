/*
 * Writes small spawn and tile files into a temporary folder, loads them into a test runtime, and
 * checks the returned problems, the spawn data and the tiles built from the registered templates.
 * Variations are made by replacing pieces of one shared tile text, so its exact wording and line
 * breaks matter to the tests. Runtime, channels, spawn data and folder belong to the fixture, and
 * several loads within one test therefore meet the same registry. Later tests compare a sky
 * gradient pixel by pixel with the layers it replaces, check the sky tiles of the repository
 * content, and swap sprites and templates between builds.
 */
#include "content/tiles/TileTemplates.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/tiles/TileFixtureFolder.h"
#include "content/art/SpriteLibrary.h"
#include "core/GameChannels.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/GradientRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "level/CoinGroundSpawner.h"
#include "level/CoinPatternSpawner.h"
#include "level/SpawnData.h"
#include "level/TilingSystem.h"
#include "support/ContentRuntime.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;
using Testing::TileFixtureFolder;

// Small valid content: one tile per layer, every tile on its own line so that messages can be located.
const std::string kTiles =
    "{\"episode\": \"E01\", \"tiles\": [\n"
    "  {\"name\": \"E01_L01_Flat\", \"tileWidth\": 10, \"startYPosition\": 0, \"endYPosition\": 1, "
    "\"ground\": {\"points\": [[-5, 0], [0, 0.5], [5, 1]]}, "
    "\"fixed\": [{\"type\": \"coinRow\", \"name\": \"Coins\", \"position\": [0, 2], \"numOfCoins\": 3}], "
    "\"sets\": [{\"name\": \"Kicker\", \"shown\": false, \"elements\": [{\"type\": \"coinPattern\", "
    "\"name\": \"Arc\", "
    "\"patterns\": [[[0, 1], [1, 1]], [[0, 2]]]}]}]},\n"
    "  {\"name\": \"E01_L00_Grass\", \"tileWidth\": 10, \"deco\": [{\"type\": \"shape\", \"name\": \"Bush\", "
    "\"art\": \"none.svg\"}]},\n"
    "  {\"name\": \"E01_L02_Hills\", \"tileWidth\": 10, \"ground\": {\"points\": [[-5, 1], [0, 2], [5, "
    "1]]}},\n"
    "  {\"name\": \"E01_L03_Peaks\", \"tileWidth\": 12},\n"
    "  {\"name\": \"E01_L05_Sun\", \"deco\": [{\"type\": \"disc\", \"radius\": 1.5}]},\n"
    "  {\"name\": \"E01_L05_Sky\"}\n"
    "]}\n";

// Each record takes its tiles from the file "E01" but lists them under its own code: the record
// for E03 asks for E03_L01_Flat, E03_L02_Hills and so on, although the file spells these names
// with E01. One tile file thus serves all four episodes. An empty route falls back to the code
// followed by _L01_Flat.
std::string EpisodeRecord(const std::string& code, const std::string& route = "") {
    const std::string r = route.empty() ? code + "_L01_Flat" : route;
    return "{\"episode\": \"" + code +
           "\", \"tiles\": \"E01\", \"layerAnchorValues\": {\"layer02\": [0, -1, 0]}, " +
           "\"prefabsLayer00\": [\"" + code + "_L00_Grass\"], \"tileRoutesLayer01\": [\"" + r + "\"], " +
           "\"prefabsLayer02\": [\"" + code + "_L02_Hills\"], \"prefabsLayer03\": [\"" + code +
           "_L03_Peaks\"], " + "\"prefabsLayer04\": [], \"prefabsLayer05\": [\"" + code + "_L05_Sun\", \"" +
           code + "_L05_Sky\"]}";
}

std::string Spawn(const std::string& e01Route = "", const std::string& vehicles = "[0]",
                  const std::string& codes = "E01 E02 E03 E04") {
    std::string text =
        "{\"commonPrefabs\": [{\"name\": \"Crate\", \"path\": \"Test/Crate\"}],\n"
        " \"deliveryItems\": [{\"name\": \"Pig\", \"path\": \"Test/Pig\"}],\n"
        " \"vehicles\": " +
        vehicles + ",\n \"episodes\": [\n";
    bool first = true;
    for (const std::string code : {"E01", "E02", "E03", "E04"}) {
        if (codes.find(code) == std::string::npos)
            continue;
        // The comma goes before a record, not after it, so the list stays valid JSON whichever
        // episodes are skipped, the first or the last included.
        text += std::string(first ? "  " : ",\n  ") + EpisodeRecord(code, code == "E01" ? e01Route : "");
        first = false;
    }
    return text + "\n]}\n";
}

// A runtime holding the content of a fixture folder (or of the repository) and a coin of its own.
class TileTemplatesTest : public ::testing::Test {
protected:
    TileTemplatesTest() : channels_(GameChannels::CreateIn(test_.runtime().assets())) {
        // The address of the registered template is kept in vehicle_, and the catalogue points at
        // vehicle_ itself. With this single entry, 0 is the one valid vehicle index in the spawn
        // text.
        vehicle_.vehiclePrefab = &test_.runtime().resources().Register("Test/Car", Engine::Prefab("Car", {}));
        vehicles_ = {&vehicle_};
        test_.runtime().resources().Register(
            "Objects/Coin", Engine::Prefab("Coin", [](GameObject& root) { root.SetTag("Coin"); }));
    }

    // Both files are rewritten from scratch and the result goes into the fixture's spawnData_.
    // Tests that need an untouched target, or problems from a second load, pass a SpawnData of
    // their own to TileTemplates::Load instead. The tile text is always stored as E01, the file
    // the episode records refer to.
    std::vector<std::string> LoadFixture(const std::string& spawn, const std::string& tiles = kTiles) {
        folder_.WriteSpawn(spawn);
        folder_.WriteTiles("E01", tiles);
        return TileTemplates::Load(test_.runtime(), channels_, spawnData_, vehicles_, folder_.AssetDir());
    }

    // Looks the template up by its registered path and puts a new instance into the runtime with
    // each call. A missing template throws, since gtest's ASSERT macros return without a value and
    // cannot be used in a function that returns a reference.
    GameObject& Build(const std::string& name) {
        const Engine::Prefab* prefab = test_.runtime().resources().Load(TileTemplates::PrefabPath(name));
        if (!prefab)
            throw std::logic_error("no template " + name);
        return test_.runtime().Instantiate(*prefab);
    }

    // Declaration order matters: channels_ is created in the registry of test_, so test_ has to be
    // constructed first and destroyed after it. folder_ comes last and is therefore the first to
    // go, taking the files on disk with it.
    Testing::TestRuntime test_;
    GameChannels channels_;
    VehicleData vehicle_;
    std::vector<VehicleData*> vehicles_;
    SpawnData spawnData_;
    TileFixtureFolder folder_;
};

TEST_F(TileTemplatesTest, FixtureLoadsIntoSpawnDataAndTemplates) {
    const auto problems = LoadFixture(Spawn());
    // The streamed text is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(problems.empty()) << problems.front();

    ASSERT_EQ(spawnData_.episodeSpawnDataList.size(), 4u);
    EXPECT_EQ(spawnData_.vehicles, vehicles_);
    ASSERT_EQ(spawnData_.deliveryItems.size(), 1u);
    EXPECT_EQ(spawnData_.deliveryItems[0]->name(), "Pig");
    const EpisodeSpawnData* e03 = spawnData_.GetEpisodeSpawnData(GameEpisode::E03);
    ASSERT_NE(e03, nullptr);
    EXPECT_EQ(e03->layerAnchorValuesData.layer02, glm::vec3(0.0f, -1.0f, 0.0f));
    ASSERT_EQ(e03->tileRoutesLayer01.size(), 1u);
    EXPECT_EQ(e03->tileRoutesLayer01[0]->name(), "E03_L01_Flat");
    // Compares addresses: the route list has to point at the very template found under the tile's
    // path, not at a copy of it.
    EXPECT_EQ(e03->tileRoutesLayer01[0], test_.runtime().resources().Load("Tiles/E03_L01_Flat"));
    EXPECT_NE(e03->GetPrefabByLayerAndName("Layer_05", "E03_L05_Sun"), nullptr);
    EXPECT_TRUE(e03->prefabsLayer04.empty());
}

// Builds the tile for E02, whose name does not occur in the tile text, so this also covers tiles
// derived from the E01 file for another episode. The ASSERT before each use of a found node or
// component ends the test instead of letting it follow a null pointer.
TEST_F(TileTemplatesTest, RouteTileIsBuiltWithItsGroundNodesAndSpawners) {
    ASSERT_TRUE(LoadFixture(Spawn()).empty());
    GameObject& tile = Build("E02_L01_Flat");

    EXPECT_EQ(tile.name(), "E02_L01_Flat(Clone)");
    EXPECT_EQ(tile.layer(), Engine::LayerMask::Layer01);
    auto* tiling = tile.GetComponent<TilingSystem>();
    ASSERT_NE(tiling, nullptr);
    EXPECT_EQ(tiling->tileWidth, 10.0f);
    EXPECT_EQ(tiling->endYPosition, 1.0f);
    EXPECT_EQ(tiling->LayerName(), "Layer_01");
    EXPECT_NE(tiling->decoTransform, nullptr);
    EXPECT_NE(tiling->customTransform, nullptr);
    EXPECT_NE(tiling->fixedTransform, nullptr);

    Engine::Transform* ground = tile.transform().Find(TileTemplates::kGroundNode);
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->gameObject().CompareTag("Ground"));
    EXPECT_EQ(ground->gameObject().layer(), Engine::LayerMask::Layer01);
    auto* chain = ground->gameObject().GetComponent<Engine::EdgeCollider2D>();
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->points().size(), 3u);
    EXPECT_NE(ground->gameObject().GetComponent<Engine::TerrainRenderer>(), nullptr);

    Engine::Transform* coins = tile.transform().Find("Fixed/Coins");
    ASSERT_NE(coins, nullptr);
    auto* row = coins->gameObject().GetComponent<CoinGroundSpawner>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->numOfCoins, 3);
    EXPECT_EQ(row->coinPrefab, test_.runtime().resources().Load("Objects/Coin"));
    EXPECT_EQ(coins->localPosition(), glm::vec3(0.0f, 2.0f, 0.0f));

    Engine::Transform* kicker = tile.transform().Find("Fixed/SETS/Kicker");
    ASSERT_NE(kicker, nullptr);
    // The set is written with "shown": false: its nodes must exist in the built tile, but switched
    // off.
    EXPECT_FALSE(kicker->gameObject().activeSelf());
    auto* pattern = kicker->Find("Arc")->gameObject().GetComponent<CoinPatternSpawner>();
    ASSERT_NE(pattern, nullptr);
    // The pattern text holds two arrangements, one with coins at (0, 1) and (1, 1) and one with a
    // single coin at (0, 2). Each becomes a template of its own, and instantiating the first must
    // give two children, the second of them at (1, 1, 0).
    ASSERT_EQ(pattern->objects.size(), 2u);
    GameObject& arrangement = test_.runtime().Instantiate(*pattern->objects[0]);
    ASSERT_EQ(arrangement.transform().childCount(), 2);
    EXPECT_EQ(arrangement.transform().GetChild(1)->localPosition(), glm::vec3(1.0f, 1.0f, 0.0f));
}

// Marks the differences between layers: a hill tile keeps its tiling component and its drawn
// profile but has no edge collider, and a sky tile has no tiling component either. The single disc
// of E01_L05_Sun accounts for both terrain renderers counted at the end.
TEST_F(TileTemplatesTest, SceneryAndSkyTilesAreDrawnOnly) {
    ASSERT_TRUE(LoadFixture(Spawn()).empty());
    GameObject& hills = Build("E01_L02_Hills");
    EXPECT_EQ(hills.layer(), Engine::LayerMask::Layer02);
    ASSERT_NE(hills.GetComponent<TilingSystem>(), nullptr);
    Engine::Transform* profile = hills.transform().Find(TileTemplates::kGroundNode);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->gameObject().GetComponent<Engine::EdgeCollider2D>(), nullptr);
    EXPECT_NE(profile->gameObject().GetComponent<Engine::TerrainRenderer>(), nullptr);

    GameObject& sun = Build("E01_L05_Sun");
    EXPECT_EQ(sun.GetComponent<TilingSystem>(), nullptr) << "the sky layer does not grow";
    EXPECT_EQ(sun.layer(), Engine::LayerMask::Layer05);
    EXPECT_EQ(sun.GetComponentsInChildren<Engine::TerrainRenderer>().size(), 2u);
}

TEST_F(TileTemplatesTest, ProblemsNameTheirFileLineAndColumn) {
    const std::string tilesFile = folder_.TileFile("E01");
    const std::string spawnFile = folder_.SpawnFile();
    // Works on a copy, so kTiles stays as it is, and changes the first match only. A piece that no
    // longer occurs in the text makes replace throw std::out_of_range, which shows an outdated
    // case at once. Length matters too: "[5, 1]]}" first matches the route tile, while "[5, 1]]}}"
    // with its second brace matches the hills.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string what;
        std::string tiles;
        std::string spawn;
        std::string file;
        std::string marker;  // where the problem is reported, in the file's text
        std::string message;
    };
    // Each case breaks one rule. The numbers follow from the tile width: a tile 12 wide is centred
    // on 0 and spans -6 to 6, so a ground from -6 to 5 falls short by 1. Markers must match first
    // at the reported spot; for the repeated name the marker includes the width 12, because the
    // name alone would find the earlier, valid tile.
    const std::vector<Case> cases = {
        {"ground end off its height", replaced(kTiles, "[5, 1]]}", "[5, 1.5]]}"), Spawn(), tilesFile,
         "[[-5, 0], [0, 0.5]", "the ground ends at height 1.5 but endYPosition is 1"},
        {"points running back", replaced(kTiles, "[0, 0.5], [5, 1]", "[6, 0.5], [5, 1]"), Spawn(), tilesFile,
         "[5, 1]]}", "points must run left to right: x = 5 follows 6"},
        {"ground short of the width",
         replaced(kTiles, "\"tileWidth\": 12",
                  "\"tileWidth\": 12, \"ground\": {\"points\": [[-6, 1], [5, 1]]}"),
         Spawn(), tilesFile, "[[-6, 1]", "the ground runs from x = -6 to 5 but the tile spans -6 to 6"},
        {"scenery profile ending elsewhere", replaced(kTiles, "[5, 1]]}}", "[5, 2]]}}"), Spawn(), tilesFile,
         "[[-5, 1], [0, 2]", "a scenery profile must end at the height it starts (1, found 2)"},
        {"tile name without a layer", replaced(kTiles, "\"E01_L03_Peaks\"", "\"E01_Peaks\""), Spawn(),
         tilesFile, "\"E01_Peaks\"", "tile name \"E01_Peaks\" must read E01_L0<layer 0-5>_<name>"},
        {"tile name used twice", replaced(kTiles, "\"E01_L03_Peaks\"", "\"E01_L02_Hills\""), Spawn(),
         tilesFile, "\"E01_L02_Hills\", \"tileWidth\": 12", "tile name \"E01_L02_Hills\" is used twice"},
        {"unknown element type", replaced(kTiles, "\"type\": \"shape\"", "\"type\": \"tree\""), Spawn(),
         tilesFile, "\"tree\"", "unknown element type \"tree\""},
        {"route tile without ground",
         replaced(kTiles,
                  "\"E01_L01_Flat\", \"tileWidth\": 10, \"startYPosition\": 0, \"endYPosition\": 1, "
                  "\"ground\": {\"points\": [[-5, 0], [0, 0.5], [5, 1]]}, ",
                  "\"E01_L01_Flat\", \"tileWidth\": 10, \"endYPosition\": 1, "),
         Spawn(), tilesFile, "{\"name\": \"E01_L01_Flat\"",
         "missing field \"ground\": a route tile needs its ground profile"},
        {"unknown tile in a list", kTiles, Spawn("E01_L01_Nope"), spawnFile, "\"E01_L01_Nope\"",
         "unknown tile \"E01_L01_Nope\""},
        {"tile of another layer", kTiles, Spawn("E01_L02_Hills"), spawnFile,
         "\"E01_L02_Hills\"], \"prefabsLayer02\"", "tile \"E01_L02_Hills\" is of Layer_02, not Layer_01"},
        {"vehicle outside the catalogue", kTiles, Spawn("", "[0, 5]"), spawnFile, "5]",
         "vehicle index 5 is not in the vehicle catalogue (1 vehicles)"},
        {"episode without a record", kTiles, Spawn("", "[0]", "E01 E03 E04"), spawnFile, "[\n  {\"episode\"",
         "no record for episode E02"},
    };
    for (const Case& c : cases) {
        // A new SpawnData per case keeps results of earlier cases out, while the runtime, the
        // channels and the folder are shared by them all.
        SpawnData data;
        folder_.WriteSpawn(c.spawn);
        folder_.WriteTiles("E01", c.tiles);
        const auto problems =
            TileTemplates::Load(test_.runtime(), channels_, data, vehicles_, folder_.AssetDir());
        // Line and column are counted in the text of the file the problem belongs to, so the right
        // one of the two texts has to be searched.
        const std::string text = c.file == tilesFile ? c.tiles : c.spawn;
        // Builds the complete message, path and position included. For the missing E02 record the
        // marker begins at the bracket that opens the episodes array, which gives the spawn file's
        // path followed by ":4:14: no record for episode E02".
        const std::string expected =
            c.file + ":" + TileFixtureFolder::Where(text, c.marker) + ": " + c.message;
        // The whole message must be among the problems, but others may stand beside it, as one
        // mistake can lead to further messages.
        EXPECT_NE(std::find(problems.begin(), problems.end(), expected), problems.end())
            << c.what << "\nexpected: " << expected << "\ngot:\n"
            << [&] {
                   std::string all;
                   for (const auto& p : problems) all += "  " + p + "\n";
                   return all;
               }();
    }
}

// Gives the peaks tile a width of -12. Four episode records list a tile made from it, yet a single
// problem is expected: the lists drop the tile silently, while an unknown name in a list is
// reported. The neighbouring hills tile must still arrive, so one bad tile does not cost the
// episode its others.
TEST_F(TileTemplatesTest, BrokenTileIsLeftOutAndReportedOnce) {
    const std::string tiles = [] {
        std::string text = kTiles;
        const std::string from = "\"tileWidth\": 12";
        text.replace(text.find(from), from.size(), "\"tileWidth\": -12");
        return text;
    }();
    SpawnData data;
    const auto problems = LoadFixture(Spawn(), tiles);
    ASSERT_EQ(problems.size(), 1u) << "the lists naming the broken tile say nothing more";
    EXPECT_NE(problems[0].find("field \"tileWidth\" must be above 0"), std::string::npos) << problems[0];
    const EpisodeSpawnData* e01 = spawnData_.GetEpisodeSpawnData(GameEpisode::E01);
    ASSERT_NE(e01, nullptr);
    EXPECT_TRUE(e01->prefabsLayer03.empty());
    EXPECT_EQ(e01->prefabsLayer02.size(), 1u);
}

TEST_F(TileTemplatesTest, UnreadableFilesAreReportedWithoutAnything) {
    // The JSON stops inside the episodes array, and no tile file is written at all.
    folder_.WriteSpawn("{\"episodes\": [");
    const auto problems =
        TileTemplates::Load(test_.runtime(), channels_, spawnData_, vehicles_, folder_.AssetDir());
    ASSERT_FALSE(problems.empty());
    // rfind with position 0 can match at the start only, so this tests that the first problem
    // begins with the path of the spawn file.
    EXPECT_EQ(problems[0].rfind(folder_.SpawnFile() + ":", 0), 0u) << problems[0];
    EXPECT_TRUE(spawnData_.episodeSpawnDataList.empty());
}

// The spawn data refers to Test/Crate before anything is registered there. Loading still succeeds
// and hands out a template that logs a warning when instantiated. A later registration has to take
// effect behind the same pointer, because the spawn data keeps the pointer it got while loading.
TEST_F(TileTemplatesTest, TemplatePathsRegisteredLaterReplaceTheirStandIns) {
    ASSERT_TRUE(LoadFixture(Spawn()).empty());
    ASSERT_EQ(spawnData_.commonPrefabs.size(), 1u);
    const Engine::Prefab* crate = spawnData_.GetCommonPrefabByName("Crate");
    ASSERT_NE(crate, nullptr);
    {
        Engine::LogCapture log;
        test_.runtime().Instantiate(*crate);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "'Crate' is not registered at 'Test/Crate'"));
    }

    bool built = false;
    // The registered function holds a reference to the local built, so the crate may be
    // instantiated only while this test body runs.
    test_.runtime().resources().Register("Test/Crate",
                                         Engine::Prefab("Crate", [&built](GameObject&) { built = true; }));
    EXPECT_EQ(spawnData_.GetCommonPrefabByName("Crate"), crate);
    test_.runtime().Instantiate(*crate);
    EXPECT_TRUE(built);

    // A registered template under another name than the spawn data expects is a mistake worth saying.
    test_.runtime().resources().Register("Test/Pig", Engine::Prefab("Piglet", {}));
    SpawnData again;
    folder_.WriteSpawn(Spawn());
    const auto problems =
        TileTemplates::Load(test_.runtime(), channels_, again, vehicles_, folder_.AssetDir());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("the template at \"Test/Pig\" is named \"Piglet\", not \"Pig\""),
              std::string::npos);
}

// Sky tiles of flat bands only, one line each so that they replace the fixture's plain sky.
std::string WithSky(const std::string& bands) {
    // The replaced line must equal the sky line of kTiles to the character, indentation and line
    // break included; otherwise find returns npos and replace throws.
    std::string tiles = kTiles;
    const std::string plain = "  {\"name\": \"E01_L05_Sky\"}\n";
    return tiles.replace(tiles.find(plain), plain.size(), "  {\"name\": \"E01_L05_Sky\", \"deco\": [" + bands + "]}\n");
}

// A flat strip from x = -50 to 50 that is filled downward from height: height 20 with depth 12
// covers 20 to 8. An edge width of 0 and an opaque fill are what let a band join a gradient, and a
// band with a higher order is drawn over those with lower ones.
std::string Band(const std::string& name, float height, float depth, const std::string& fill, int order) {
    return "{\"type\": \"ground\", \"name\": \"" + name + "\", \"solid\": false, \"points\": [[-50, " +
           std::to_string(height) + "], [50, " + std::to_string(height) + "]], \"look\": {\"fill\": " + fill +
           ", \"edgeWidth\": 0, \"depth\": " + std::to_string(depth) + ", \"sortingOrder\": " + std::to_string(order) + "}}";
}

TEST_F(TileTemplatesTest, OpaqueSkyBandsBecomeOneGradientAndOthersAreBuiltAsWritten) {
    struct Case {
        const char* what;
        std::string bands;
        bool gradient;
    };
    // haze differs from white in its alpha of 0.5 alone, so that case fails to merge because of
    // transparency and nothing else.
    const std::string blue = "[0.2, 0.4, 0.8, 1]", white = "[1, 1, 1, 1]", haze = "[1, 1, 1, 0.5]";
    const Case cases[] = {
        {"opaque bands", Band("High", 20, 12, blue, 0) + ", " + Band("Low", 10, 30, white, 1), true},
        {"a translucent band", Band("High", 20, 12, blue, 0) + ", " + Band("Haze", 10, 30, haze, 1), false},
        {"a band with an edge", Band("High", 20, 12, blue, 0) + ", " +
                                    std::string("{\"type\": \"ground\", \"name\": \"Edged\", \"solid\": false, "
                                                "\"points\": [[-50, 5], [50, 5]]}"),
         false},
        {"a disc", Band("High", 20, 12, blue, 0) + ", {\"type\": \"disc\", \"radius\": 1}", false},
    };
    // All cases load the same tile names into one runtime, so Build has to use the template of the
    // latest load. One element that cannot be merged keeps the whole sky as written: the blue band
    // would qualify in each case, but no partial gradient is made from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problems = LoadFixture(Spawn(), WithSky(c.bands));
        ASSERT_TRUE(problems.empty()) << problems.front();
        GameObject& sky = Build("E01_L05_Sky");
        const auto gradients = sky.GetComponentsInChildren<Engine::GradientRenderer>();
        const auto terrains = sky.GetComponentsInChildren<Engine::TerrainRenderer>();
        if (!c.gradient) {
            EXPECT_TRUE(gradients.empty());
            EXPECT_FALSE(terrains.empty());
            continue;
        }
        EXPECT_TRUE(terrains.empty());
        ASSERT_EQ(gradients.size(), 1u);
        const Engine::GradientRenderer& gradient = *gradients.front();
        EXPECT_EQ(gradient.left, -50.0f);
        EXPECT_EQ(gradient.right, 50.0f);
        EXPECT_EQ(gradient.sortingOrder, 0);
        // The white band, drawn later, covers the blue one from 10 down.
        const std::vector<Engine::GradientRenderer::Band> expected{
            {20, 10, {0.2f, 0.4f, 0.8f, 1}, {0.2f, 0.4f, 0.8f, 1}}, {10, -20, {1, 1, 1, 1}, {1, 1, 1, 1}}};
        // Blue reaches from 20 down to 20 - 12 = 8 and white from 10 down to 10 - 30 = -20. They
        // overlap between 10 and 8, where white has the higher order and wins. Blue is therefore
        // cut at 10, and the bands meet without a gap. Top and bottom colours are equal because
        // each source band has one fill.
        EXPECT_EQ(gradient.bands, expected);
        EXPECT_NE(sky.transform().Find("Deco/Gradient"), nullptr);
    }
}

TEST(TileTemplatesSkyTest, EveryEpisodeSkyIsOneGradientUnderItsPictureWithoutBackdrop) {
    Testing::ContentRuntime content;
    ASSERT_TRUE(content.problems().empty());
    for (const std::string code : {"E01", "E02", "E03", "E04"}) {
        SCOPED_TRACE(code);
        GameObject& sky = content.Build(code + "_L05_Sky");
        EXPECT_TRUE(sky.GetComponentsInChildren<Engine::TerrainRenderer>().empty());
        const auto gradients = sky.GetComponentsInChildren<Engine::GradientRenderer>();
        ASSERT_EQ(gradients.size(), 1u);
        const auto& bands = gradients.front()->bands;
        ASSERT_GE(bands.size(), 3u) << "above the picture, its gradient, below it";
        // Writing the bound as i + 1 < size avoids subtracting from an unsigned size. The edges
        // are compared exactly, since even a tiny gap between neighbouring bands could let the
        // background through.
        for (std::size_t i = 0; i + 1 < bands.size(); ++i) EXPECT_EQ(bands[i].bottom, bands[i + 1].top) << "no gap at " << i;
        for (const auto& band : bands) EXPECT_EQ(band.topColor.a, 1.0f);
        const auto pictures = sky.GetComponentsInChildren<Engine::SpriteRenderer>();
        ASSERT_EQ(pictures.size(), 1u);
        ASSERT_NE(pictures.front()->sprite, nullptr);
        EXPECT_TRUE(pictures.front()->sprite->valid());
        EXPECT_EQ(pictures.front()->sprite->svg().find("url(#sky)"), std::string::npos) << "the backdrop is left out";
        EXPECT_GT(pictures.front()->sortingOrder, gradients.front()->sortingOrder);
    }
}

// The episode sky as its tile file writes it (three bands under the sky picture), drawn by SDL's
// software renderer once as one gradient and once layer by layer as written: the same pixels.
TEST_F(TileTemplatesTest, TheSkyGradientShowsThePixelsOfTheLayersItReplaces) {
    // The sprite library has to be in the registry before the sky is built and before the
    // hand-made picture below asks it for e01_sky.
    ASSERT_TRUE(SpriteLibrary::Install(test_.runtime().assets()).empty());
    // The bands overlap slightly: the first ends at 45 - 33.05 = 11.95, below the second's top of
    // 12, and the second at 12 - 8.05 = 3.95, below the third's top of 4. The picture has order 5
    // and lies over all three.
    const std::string bands = Band("Band0", 45, 33.05f, "[0.357, 0.722, 0.933, 1.0]", 0) + ", " +
                              Band("Band1", 12, 8.05f, "[0.651, 0.863, 0.961, 1.0]", 1) + ", " +
                              Band("Band2", 4, 100, "[0.89, 0.961, 0.984, 1.0]", 2) + ", " +
                              "{\"type\": \"shape\", \"name\": \"Art\", \"art\": \"e01_sky\", \"position\": [0, 4], "
                              "\"scale\": [8.0, 1.6], \"sortingOrder\": 5}";
    const auto problems = LoadFixture(Spawn(), WithSky(bands));
    ASSERT_TRUE(problems.empty()) << problems.front();

    constexpr int kWidth = 192, kHeight = 108;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The backend uses the renderer and lives in this inner block, so it is gone before the
        // renderer is destroyed.
        Engine::SdlRenderBackend backend(renderer);
        Engine::RenderSystem& render = Engine::RenderSystem::Of(test_.runtime());
        render.SetBackend(&backend);
        GameObject& cameraObject = test_.runtime().scenes().GetActiveScene().CreateGameObject("Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        // Pure red appears in none of the bands, so a pixel left uncovered is easy to recognise in
        // the checks below.
        camera.SetBackgroundColor({1, 0, 0, 1});

        GameObject& gradient = Build("E01_L05_Sky");
        ASSERT_EQ(gradient.GetComponentsInChildren<Engine::GradientRenderer>().size(), 1u);
        // As written: each band a terrain fill, the picture over them.
        GameObject& written = test_.runtime().scenes().GetActiveScene().CreateGameObject("Written");
        // Rebuilds by hand what the band text describes. Heights, depths, colours and orders are
        // repeated in the calls below and must be changed together with that text, or the two
        // pictures differ for a reason unrelated to the gradient.
        const auto addBand = [&](float height, float depth, glm::vec4 fill, int order) {
            auto& terrain = written.scene().CreateGameObject("Band").AddComponent<Engine::TerrainRenderer>();
            terrain.transform().SetParent(&written.transform(), false);
            terrain.points = {{-50, height}, {50, height}};
            terrain.bottomDepth = depth;
            terrain.edgeWidth = 0.0f;
            terrain.fillColor = fill;
            terrain.sortingOrder = order;
        };
        addBand(45, 33.05f, {0.357f, 0.722f, 0.933f, 1}, 0);
        addBand(12, 8.05f, {0.651f, 0.863f, 0.961f, 1}, 1);
        addBand(4, 100, {0.89f, 0.961f, 0.984f, 1}, 2);
        GameObject& art = written.scene().CreateGameObject("Art");
        art.transform().SetParent(&written.transform(), false);
        art.transform().SetLocalPosition({0, 4, 0});
        art.transform().SetLocalScale({8, 1.6f, 1});
        auto& picture = art.AddComponent<Engine::SpriteRenderer>();
        picture.sprite = SpriteLibrary::Find(test_.runtime().assets())->Get("e01_sky");
        picture.sortingOrder = 5;

        // Exactly one of the two skies is active while the frame is stepped, so neither shows
        // through the other. The row length passed to SDL is in bytes: 192 pixels of 4 bytes make
        // 768. The lambda returns a value, which rules out ASSERT here.
        const auto draw = [&](bool asGradient) {
            gradient.SetActive(asGradient);
            written.SetActive(!asGradient);
            test_.Step();
            std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
            EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4), 0);
            return pixels;
        };
        // The standing view and one zoomed out past the picture's bottom edge, both clear of the
        // picture's clouds (their edges differ by more than rounding: they are filtered apart from
        // the backdrop they were drawn on).
        for (const float size : {5.0f, 8.0f}) {
            SCOPED_TRACE("half height " + std::to_string(size));
            camera.SetOrthographicSize(size);
            const std::vector<std::uint32_t> one = draw(true), layered = draw(false);
            int worst = 0;
            // Compares blue, green and red at shifts 0, 8 and 16 and leaves alpha out. The casts
            // to int come before the subtraction, as unsigned values would wrap below zero. For
            // 0xFF102030 against 0xFF10242E the channels differ by 2, 4 and 0, so worst becomes 4,
            // within the limit of 6.
            for (std::size_t i = 0; i < one.size(); ++i)
                for (int shift = 0; shift < 24; shift += 8)
                    worst = std::max(worst, std::abs(static_cast<int>((one[i] >> shift) & 0xFF) -
                                                     static_cast<int>((layered[i] >> shift) & 0xFF)));
            // SDL's software renderer samples a stretched texture at the nearest texel, which steps
            // the picture's gradient by a few levels where the gradient renderer blends smoothly.
            EXPECT_LE(worst, 6) << "largest difference of a colour channel, 0..255";
            // The first and last pixels are the top left and bottom right corners, the places
            // farthest from the middle of the view. The mask removes alpha before the comparison
            // with red.
            EXPECT_NE(one.front() & 0xFFFFFF, 0xFF0000u) << "the clear colour does not show";
            EXPECT_NE(one.back() & 0xFFFFFF, 0xFF0000u) << "the clear colour does not show";
        }
        // The render system belongs to the runtime and outlives this block, so it must let go of
        // the backend before the backend is destroyed.
        render.SetBackend(nullptr);
    }
    // The software renderer draws into the surface, so it is destroyed first.
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace Tamberlo

namespace Tamberlo {
namespace {

// A tile's sprites and templates are kept between builds: they must follow a library replaced in the
// registry and a template registered after the tile was first built.
TEST_F(TileTemplatesTest, BuildsFollowAReplacedSpriteLibraryAndALaterTemplate) {
    std::string tiles = kTiles;
    // The 8 is the length of "none.svg". From here on the bush names a sprite that the library
    // contains.
    tiles.replace(tiles.find("none.svg"), 8, "e01_bison");
    const std::string route = "\"position\": [0, 2], \"numOfCoins\": 3}";
    // Adds a second element behind the coin row, inside the same "fixed" list, which is why the
    // built node is later found at Fixed/Gate.
    tiles.replace(tiles.find(route), route.size(),
                  route + ", {\"type\": \"template\", \"name\": \"Gate\", \"path\": \"Test/Gate\"}");
    ASSERT_TRUE(LoadFixture(Spawn(), tiles).empty());
    Engine::AssetRegistry& assets = test_.runtime().assets();
    // Builds a new tile on each call and returns the sprite its bush ended up with. Null means
    // there is no sprite renderer or no sprite in it; a missing bush node throws, so the two
    // cannot be confused.
    const auto spriteOf = [&](const std::string& tile) -> const Engine::Sprite* {
        Engine::Transform* bush = Build(tile).transform().Find("Deco/Bush");
        if (!bush)
            throw std::logic_error("no bush in " + tile);
        const auto* renderer = bush->gameObject().GetComponent<Engine::SpriteRenderer>();
        return renderer ? renderer->sprite : nullptr;
    };

    const Engine::Sprite* bison = SpriteLibrary::Find(assets)->Get("e01_bison");
    ASSERT_NE(bison, nullptr);
    // The repeated name checks a second build of the same template, and the E03 tile checks that
    // another episode's copy leads to the same sprite object.
    for (const char* tile : {"E01_L00_Grass", "E01_L00_Grass", "E03_L00_Grass"})
        EXPECT_EQ(spriteOf(tile), bison) << tile;

    {
        Engine::LogCapture log;
        // none.json is never written to the folder, so the library loaded from it has no
        // e01_bison. Adding it under the same asset name replaces the old library, after which the
        // bison pointer must not be followed any more.
        assets.Add(SpriteLibrary::kAssetName, SpriteLibrary::Load(folder_.AssetDir() / "none.json").library);
        EXPECT_EQ(spriteOf("E01_L00_Grass"), nullptr) << "the old library's sprite is gone with it";
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "No sprite named \"e01_bison\""));
    }
    assets.Add(SpriteLibrary::kAssetName, SpriteLibrary::Load().library);
    // The sprite is fetched anew because the reloaded library holds its own objects; the tile has
    // to show this one and not the pointer from its first build.
    const Engine::Sprite* again = SpriteLibrary::Find(assets)->Get("e01_bison");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(spriteOf("E01_L00_Grass"), again);

    // Returns the name of the object placed under the gate node, empty if there is none, and
    // whether this build logged the warning. The capture is created per call, so a warning from an
    // earlier build is not counted.
    const auto gateOf = [&] {
        Engine::LogCapture log;
        GameObject& tile = Build("E01_L01_Flat");
        Engine::Transform* gate = tile.transform().Find("Fixed/Gate");
        const bool warned = log.Contains(Engine::LogLevel::Warning, "'Test/Gate', which is not registered");
        return std::make_pair(gate && gate->childCount() == 1 ? gate->GetChild(0)->gameObject().name() : "",
                              warned);
    };
    EXPECT_EQ(gateOf(), std::make_pair(std::string(), true));
    EXPECT_EQ(gateOf(), std::make_pair(std::string(), true)) << "a missing template is looked up again";
    test_.runtime().resources().Register("Test/Gate", Engine::Prefab("Gate", {}));
    // Once the template is registered, the next build of the already loaded tile picks it up
    // without another load, and the warning stops.
    EXPECT_EQ(gateOf(), std::make_pair(std::string("Gate(Clone)"), false));
}

}  // namespace
}  // namespace Tamberlo
