/*
 * Checks how tiles grow neighbours, hide what is out of view and take on their level data, by
 * building a small scene, stepping frames and reading back the tiles under a layer's anchor. Level
 * data goes in first, then the game controller and layer cameras, then the spawner; the first Step
 * lays out the level, and moving the cameras does the rest. Tests that vary this setup build a
 * local LevelSceneFixture for each case so that nothing carries over, while the others share
 * scene_ and its episode from SetUp. The last part records one long drive twice, with and without
 * the spawner's watch, and compares the two runs frame by frame.
 */
#include "level/TilingSystem.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LevelTask.h"
#include "level/LevelSceneFixture.h"

namespace Tamberlo {
namespace {

using Engine::LogLevel;
using Testing::LevelSceneFixture;
using Testing::TestTile;

// The hide distance is measured from the edge of the view, so the tests add this half width to
// half the tile's width and the margin.
constexpr float kH = LevelSceneFixture::kHalfViewWidth;

// Reads the child's own flag, which an inactive parent does not change. The result of Find is used
// unchecked, so the child must exist on the tile.
bool Active(TilingSystem& tile, const char* child) {
    return tile.transform().Find(child)->gameObject().activeSelf();
}

// Route tiles of varied widths and end heights.
constexpr struct {
    const char* name;
    // Both heights are relative to the tile's origin. "Up" enters at 0.5 and leaves at 2.5, so the
    // tile to its right must meet a point 2.5 above Up's origin.
    float width, startY, endY;
} kRoutes[] = {{"E01_L01_Flat", 20.0f, 0.0f, 0.0f}, {"E01_L01_Up", 16.0f, 0.5f, 2.5f}, {"E01_L01_Down", 24.0f, 1.0f, -1.0f}};

// Adds the tiles of kRoutes to the episode's route layer, each with a ground chain and these sets.
void AddRouteTiles(LevelSceneFixture& scene, EpisodeSpawnData& episode, const std::vector<std::string>& sets) {
    for (const auto& r : kRoutes) {
        TestTile tile;
        tile.name = r.name;
        tile.width = r.width;
        tile.startY = r.startY;
        tile.endY = r.endY;
        tile.sets = sets;
        tile.ground = true;
        episode.tileRoutesLayer01.push_back(scene.MakeTile(tile));
    }
}

// Route tiles of varied widths and end heights, all with a ground chain.
class TilingSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        EpisodeSpawnData& e01 = scene_.AddEpisode(GameEpisode::E01);
        // SetsFollowTheLevelDataAndUnknownNamesAreIgnored relies on exactly these names: it
        // switches "Kicker" off, keeps "Rocks" on and adds "Nope", which no tile has.
        AddRouteTiles(scene_, e01, {"Kicker", "Rocks"});
        e01.prefabsLayer02 = {scene_.MakeTile("E01_L02_Hills", 10.0f)};
    }

    // A chain alternating the three route tiles, long enough that the camera never runs past its end.
    void LongChain() {
        std::vector<std::string> names;
        const char* cycle[] = {"E01_L01_Up", "E01_L01_Flat", "E01_L01_Down"};
        // Three tiles cover 16 + 20 + 24 = 60 units, so 40 entries make 13 * 60 + 16 = 796 units,
        // far more than the 150 the test drives.
        for (int i = 0; i < 40; ++i) names.push_back(cycle[i % 3]);
        scene_.SetChain(names);
    }

    // A route tile standing alone at the route anchor's origin that already counts both neighbours, so
    // that only hiding and showing are at work.
    TilingSystem& LoneRouteTile(bool alwaysShown = false) {
        TestTile tile;
        tile.name = "E01_L01_Lone";
        tile.alwaysShown = alwaysShown;
        Engine::GameObject& object = scene_.runtime().Instantiate(*scene_.MakeTile(tile), &scene_.Anchor(1));
        auto& tiling = *object.GetComponent<TilingSystem>();
        // Set before the first frame, so the tile finds both sides taken from the start and the
        // route anchor keeps a single child.
        tiling.hasLeftTile = tiling.hasRightTile = true;
        return tiling;
    }

    LevelSceneFixture scene_;
};

// Instantiate appends "(Clone)" to the object's name, so the layer is read from names such as
// "E01_L00(Clone)", where the suffix sits directly on the layer part. A missing second part, or
// one without the "L", yields an empty name.
TEST_F(TilingSystemTest, LayerNameComesFromTheSecondPartOfTheObjectName) {
    struct Case {
        const char* name;
        const char* layer;
    } cases[] = {{"E01_L03_Hills", "Layer_03"},
                 {"E02_L01_Flat01", "Layer_01"},
                 {"E04_L05_Sun", "Layer_05"},
                 {"E01_L00", "Layer_00"},
                 {"Tile", ""},
                 {"E01_X03_Hills", ""}};
    for (const Case& c : cases) {
        Engine::GameObject& object = scene_.runtime().Instantiate(*scene_.MakeTile(c.name));
        EXPECT_EQ(object.GetComponent<TilingSystem>()->LayerName(), c.layer) << c.name;
    }
    // The warning quotes the name of the instance, suffix included, and not that of the prefab.
    EXPECT_TRUE(scene_.test().log().Contains(LogLevel::Warning, "'Tile(Clone)' carries no layer"));
}

TEST_F(TilingSystemTest, CameraStandingInTheMiddleOfAWideTileGrowsNothing) {
    scene_.CreateLayerCameras();
    // At a width of 100 the tile reaches 50 units to each side of its centre, which keeps both
    // ends well away from the view.
    Engine::GameObject& wide =
        scene_.runtime().Instantiate(*scene_.MakeTile("E01_L02_Wide", 100.0f), &scene_.Anchor(2));
    // Several frames pass so that growth arriving later than the first frame would show too.
    scene_.test().Step(10);
    EXPECT_EQ(scene_.Anchor(2).childCount(), 1);
    EXPECT_FALSE(wide.GetComponent<TilingSystem>()->hasRightTile);
    EXPECT_FALSE(wide.GetComponent<TilingSystem>()->hasLeftTile);
}

TEST_F(TilingSystemTest, DrivingRightGrowsOneRightNeighbourPerTileWhoseEndsMeet) {
    LongChain();
    scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE);
    scene_.CreateLayerCameras();
    scene_.CreateSpawner();
    scene_.test().Step(3);
    // The spawner places the tile of order 1, not 0, which leaves one chain entry to its left. The
    // neighbours grown here therefore have orders 0 and 2.
    ASSERT_EQ(scene_.Anchor(1).childCount(), 3) << "tile 1 and both its neighbours";
    scene_.PanCameras(0.0f, 150.0f);
    // This count is the baseline for the way back. A tile that lost its neighbour flags would grow
    // a duplicate there and raise it.
    const int grown = scene_.Anchor(1).childCount();
    scene_.PanCameras(150.0f, 0.0f);
    EXPECT_EQ(scene_.Anchor(1).childCount(), grown) << "driving back over the tiles grows nothing new";

    auto tiles = LevelSceneFixture::TilesUnder(scene_.Anchor(1));
    // Tiles grow to both sides of tile 1, so their order under the anchor need not be their order
    // along the route. The pairwise checks below need neighbours next to each other.
    std::sort(tiles.begin(), tiles.end(), [](auto* a, auto* b) { return a->tileOrder < b->tileOrder; });
    ASSERT_GE(tiles.size(), 8u);
    EXPECT_EQ(tiles.front()->tileOrder, 0);
    const auto& chain = scene_.level().tileChainList;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        TilingSystem& tile = *tiles[i];
        EXPECT_EQ(tile.tileOrder, static_cast<int>(i)) << "one tile per order";
        // Here an entry's index in the chain equals its tileOrder, so chain[i] is the entry the
        // tile of order i was made from.
        EXPECT_EQ(tile.gameObject().name(), chain[i].tileName + "(Clone)");
        EXPECT_EQ(tile.transform().parent(), &scene_.Anchor(1));
        if (i + 1 == tiles.size())
            break;
        TilingSystem& next = *tiles[i + 1];
        EXPECT_TRUE(tile.hasRightTile);
        EXPECT_TRUE(next.hasLeftTile);
        const glm::vec3 a = tile.transform().position();
        const glm::vec3 b = next.transform().position();
        // Positions are tile centres. Flat at order 1 and Down at order 2 therefore stand 20 / 2 +
        // 24 / 2 = 22 units apart.
        EXPECT_NEAR(a.x + tile.tileWidth / 2.0f, b.x - next.tileWidth / 2.0f, 1e-4f) << "seam " << i;
        // Flat ends at 0 and Down starts at 1, so Down's origin has to lie 1 below Flat's for the
        // two ends to meet.
        EXPECT_NEAR(a.y + tile.endYPosition, b.y + next.startYPosition, 1e-4f) << "seam " << i;
        // The grounds know each other's inner points, so the seam has no corner to catch on.
        auto* left = tile.transform().Find("Ground")->gameObject().GetComponent<Engine::EdgeCollider2D>();
        auto* right = next.transform().Find("Ground")->gameObject().GetComponent<Engine::EdgeCollider2D>();
        ASSERT_TRUE(left->adjacentEnd().has_value());
        ASSERT_TRUE(right->adjacentStart().has_value());
        // Each collider keeps its points in its own local space, so both are taken to world space
        // before they are compared. The left ground's adjacentEnd must fall on the right ground's
        // second point, the first one past the seam.
        const glm::vec3 ghost = left->transform().TransformPoint({*left->adjacentEnd(), 0.0f});
        const glm::vec3 inner = right->transform().TransformPoint({right->points()[1], 0.0f});
        EXPECT_NEAR(ghost.x, inner.x, 1e-4f);
        EXPECT_NEAR(ghost.y, inner.y, 1e-4f);
    }
    // The message is evaluated only when the check fails, which means a warning exists, so index 0
    // is valid there.
    EXPECT_EQ(scene_.test().log().Count(LogLevel::Warning), 0)
        << scene_.test().log().Texts(LogLevel::Warning)[0];
}

// The camera goes past both ends of every level's chain; the route simply ends there. A hole inside
// the chain is a fault of the level data and is reported once.
TEST_F(TilingSystemTest, GrowingStopsQuietlyAtTheEndsOfTheChainAndWarnsAtAHole) {
    // In both cases orders 0 to 2 can be placed. With the hole, growth asks for order 3, finds
    // nothing although 4 and 5 follow, and stops at three tiles; in the whole chain 3 is simply
    // past the last entry and no warning is given.
    struct Case {
        const char* what;
        std::vector<int> orders;  // the chain's entries, "E01_L01_Flat" each
        int tiles;                // tiles that stand after driving past both ends
        const char* warning;      // the one warning expected, or none
    } cases[] = {{"whole chain", {0, 1, 2}, 3, nullptr},
                 {"hole at order 3", {0, 1, 2, 4, 5}, 3, "No template for tile 3 of Layer_01."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelSceneFixture scene;
        EpisodeSpawnData& e01 = scene.AddEpisode(GameEpisode::E01);
        TestTile flat;
        flat.name = "E01_L01_Flat";
        flat.width = 20.0f;
        flat.ground = true;
        e01.tileRoutesLayer01.push_back(scene.MakeTile(flat));
        scene.SetChain(std::vector<std::string>(c.orders.size(), "E01_L01_Flat"));
        // Overwrites the orders after SetChain, which takes names only. In the second case the
        // entry at index 3 gets order 4, which makes the hole.
        for (std::size_t i = 0; i < c.orders.size(); ++i) scene.level().tileChainList[i].tileOrder = c.orders[i];
        scene.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE);
        scene.CreateLayerCameras();
        scene.CreateSpawner();
        scene.test().Step(3);
        // Three tiles of 20 units cover 60, so 200 units to either side is well past both ends.
        // The camera then lingers over missing tiles for many frames, which is what shows that the
        // warning is not repeated.
        scene.PanCameras(0.0f, 200.0f);
        scene.PanCameras(200.0f, -200.0f);
        EXPECT_EQ(scene.Anchor(1).childCount(), c.tiles);
        const auto warnings = scene.test().log().Texts(LogLevel::Warning);
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], c.warning);
        } else {
            EXPECT_TRUE(warnings.empty()) << warnings[0];
        }
    }
}

TEST_F(TilingSystemTest, SceneryNeighbourLiesOneGrowerWidthAsideAtItsHeight) {
    scene_.spawnData().episodeSpawnDataList[0].layerAnchorValuesData.layer02 = {0.0f, 2.0f, 0.0f};
    // A single prefab leaves the spawner no choice, so the tile of order 1 is certain to be the 30
    // unit wide one.
    scene_.spawnData().episodeSpawnDataList[0].prefabsLayer02 = {scene_.MakeTile("E01_L02_Wide", 30.0f)};
    scene_.CreateLayerCameras();
    scene_.CreateSpawner([](GameSpawner& s) {
        // Only the layer under test is left to fill. No game controller is created either:
        // scenery, unlike the route, grows without one.
        s.spawnLayer0OnStart = s.spawnLayer1OnStart = s.spawnLayer3OnStart = s.spawnLayer5OnStart = false;
    });
    scene_.test().Step();
    // Swapped after the first tile stands, so that the tiles grown by panning are 10 wide. The
    // expected distance is the grower's full 30 and not (30 + 10) / 2 = 20, which would make the
    // edges meet.
    scene_.spawnData().episodeSpawnDataList[0].prefabsLayer02 = {scene_.MakeTile("E01_L02_Narrow", 10.0f)};
    // The wide tile ends 15 units from its centre, so a short pan to each side is enough to bring
    // first the left and then the right end near the view.
    scene_.PanCameras(0.0f, -5.0f);
    scene_.PanCameras(-5.0f, 5.0f);

    std::map<int, glm::vec3> byOrder;
    for (TilingSystem* tile : LevelSceneFixture::TilesUnder(scene_.Anchor(2)))
        byOrder[tile->tileOrder] = tile->transform().position();
    ASSERT_TRUE(byOrder.count(0) && byOrder.count(1) && byOrder.count(2));
    // The height of 2 comes from the anchor value set at the top of the test, and the grown tiles
    // on both sides have to keep it.
    EXPECT_EQ(byOrder[1], glm::vec3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(byOrder[2], glm::vec3(30.0f, 2.0f, 0.0f));
    EXPECT_EQ(byOrder[0], glm::vec3(-30.0f, 2.0f, 0.0f));
}

TEST_F(TilingSystemTest, RouteElementsHideBeyondTheMarginAndComeBack) {
    scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE);
    scene_.CreateLayerCameras();
    TilingSystem& tile = LoneRouteTile();
    // The tile spans -10 .. 10; the view reaches kH to each side of the camera.
    const float edge = 10.0f + kH + TilingSystem::OFFSCREEN_HIDE_MARGIN;
    // The rows run in sequence on one tile, so each starts from the state the last one left.
    // Cameras 0.1 inside and 0.1 outside the edge pin the threshold on both sides, and the return
    // to 0 proves that hidden elements come back.
    struct Case {
        float camera;
        bool hidden;
    } cases[] = {{0.0f, false}, {edge - 0.1f, false}, {edge + 0.1f, true},
                 {0.0f, false}, {-edge - 0.1f, true}, {-edge + 0.1f, false}};
    for (const Case& c : cases) {
        scene_.MoveCameras(c.camera);
        scene_.test().Step();
        EXPECT_EQ(tile.elementsHidden, c.hidden) << "camera at " << c.camera;
        for (const char* node : {"Deco", "Fixed", "Custom"}) EXPECT_EQ(Active(tile, node), !c.hidden) << node;
        // Only the children are switched off. The tile object stays active, so its component is
        // still there to bring them back.
        EXPECT_TRUE(tile.gameObject().activeSelf());
    }
}

TEST_F(TilingSystemTest, HidingFollowsTheTileWhenItOrItsAnchorMovesAfterTheStart) {
    scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE);
    scene_.CreateLayerCameras();
    TilingSystem& tile = LoneRouteTile();
    const float edge = 10.0f + kH + TilingSystem::OFFSCREEN_HIDE_MARGIN;
    // Each row holds for several frames, so a position read once and kept would show here.
    struct Case {
        float anchorX;
        float tileX;
        float camera;
        bool hidden;
    } cases[] = {{0.0f, 0.0f, 0.0f, false},         {edge + 5.0f, 0.0f, 0.0f, true},
                 {edge + 5.0f, -edge - 5.0f, 0.0f, false}, {0.0f, -edge - 5.0f, 0.0f, true},
                 {0.0f, -edge - 5.0f, -edge, false},  {0.0f, 0.0f, -edge, false},
                 {0.0f, 0.0f, -edge - 0.5f, true},    {0.0f, 0.0f, 0.0f, false}};
    for (const Case& c : cases) {
        scene_.Anchor(1).SetPosition({c.anchorX, 0.0f, 0.0f});
        tile.transform().SetLocalPosition({c.tileX, 0.0f, 0.0f});
        scene_.MoveCameras(c.camera);
        scene_.test().Step(3);
        EXPECT_EQ(tile.elementsHidden, c.hidden)
            << "anchor " << c.anchorX << ", tile " << c.tileX << ", camera " << c.camera;
        EXPECT_EQ(Active(tile, "Deco"), !c.hidden);
    }
}

TEST_F(TilingSystemTest, AlwaysShownAndPoliceChaseKeepElementsOutOfView) {
    // Always shown keeps everything, a police chase keeps only the Custom objects, and with
    // neither all three nodes go dark. The last row proves that the camera really is far enough
    // away for hiding.
    struct Case {
        bool alwaysShown;
        bool policeChase;
        bool decoShown;
        bool customShown;
    } cases[] = {{true, false, true, true}, {false, true, false, true}, {false, false, false, false}};
    for (const Case& c : cases) {
        LevelSceneFixture scene;
        scene.AddEpisode(GameEpisode::E01);
        // The task has to be in the level before the controller and the tile are created, because
        // isPoliceChaseLevel is expected to reflect it.
        if (c.policeChase) {
            LevelTask chase;
            chase.taskType = LevelTaskType::TASK_POLICE_CHASE;
            scene.level().levelTasks.levelTasks.push_back(chase);
        }
        scene.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_RANDOM_TILE);
        scene.CreateLayerCameras();
        TestTile lone;
        lone.name = "E01_L01_Lone";
        lone.alwaysShown = c.alwaysShown;
        auto& tile = *scene.runtime()
                          .Instantiate(*scene.MakeTile(lone), &scene.Anchor(1))
                          .GetComponent<TilingSystem>();
        tile.hasLeftTile = tile.hasRightTile = true;
        scene.MoveCameras(500.0f);
        scene.test().Step(2);

        // A set kUpdateHook bit means the tile skips its per-frame update. It must be clear even
        // though both neighbours are present, since the route tile may still have to show its
        // elements again.
        EXPECT_EQ(tile.sleepingHooks() & Engine::Behaviour::kUpdateHook, 0)
            << "a growing route tile keeps watching the view";
        EXPECT_EQ(tile.isPoliceChaseLevel, c.policeChase);
        EXPECT_EQ(Active(tile, "Deco"), c.decoShown);
        EXPECT_EQ(Active(tile, "Fixed"), c.decoShown);
        EXPECT_EQ(Active(tile, "Custom"), c.customShown);
    }
}

TEST_F(TilingSystemTest, SetsFollowTheLevelDataAndUnknownNamesAreIgnored) {
    scene_.SetChain({"E01_L01_Flat", "E01_L01_Up"});
    // A reference into the chain's vector. Adding entries later could move them and leave it
    // dangling, and the test compares this address with the tile's gameTileData.
    GameTileData& entry = scene_.level().tileChainList[1];
    entry.sets = {"Kicker", "Nope", "Rocks"};
    // Matched to sets by index: Kicker off, Nope off, Rocks on. The unknown name in the middle
    // shows that the sets after it are still handled.
    entry.setValues = {false, false, true};
    CustomObjectData crate;
    crate.prefabName = "Crate";
    crate.customLocalPosition = {1.0f, 2.0f, 0.0f};
    crate.customLocalScale = {2.0f, 2.0f, 1.0f};
    crate.customLocalRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    CustomObjectData missing;
    missing.prefabName = "Barrel";
    entry.customObjects = {crate, missing};
    // Only the crate has a prefab here, so the barrel cannot be placed and must leave a warning
    // instead of stopping the tile's setup.
    scene_.spawnData().commonPrefabs = {scene_.MakePrefab("Crate")};
    scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE);
    scene_.CreateSpawner();
    // No layer cameras exist in this test, so the route cannot grow and the spawned tile of order
    // 1 stays alone.
    scene_.test().Step();

    auto tiles = LevelSceneFixture::TilesUnder(scene_.Anchor(1));
    ASSERT_EQ(tiles.size(), 1u);
    TilingSystem& tile = *tiles[0];
    // Compares addresses: the tile points at the level's own entry and does not hold a copy.
    EXPECT_EQ(tile.gameTileData, &entry);
    EXPECT_FALSE(tile.transform().Find("Fixed/SETS/Kicker")->gameObject().activeSelf());
    EXPECT_TRUE(tile.transform().Find("Fixed/SETS/Rocks")->gameObject().activeSelf());
    Engine::Transform* placed = tile.transform().Find("Custom/Crate(Clone)");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->localPosition(), crate.customLocalPosition);
    EXPECT_EQ(placed->localScale(), crate.customLocalScale);
    EXPECT_NEAR(placed->localEulerAngles().z, 30.0f, 1e-3f);
    EXPECT_TRUE(scene_.test().log().Contains(LogLevel::Warning, "'Barrel'"));
}

TEST_F(TilingSystemTest, SetsAreLeftAloneWithoutControllerAndInTestTileMode) {
    scene_.SetChain({"E01_L01_Flat", "E01_L01_Flat"});
    scene_.level().tileChainList[1].sets = {"Kicker"};
    // Would switch Kicker off if it were applied, so a set that is still active proves that the
    // data was left unused.
    scene_.level().tileChainList[1].setValues = {false};
    const Engine::Prefab* flat = scene_.spawnData().episodeSpawnDataList[0].tileRoutesLayer01[0];

    auto& loose = *scene_.runtime().Instantiate(*flat, &scene_.Anchor(1)).GetComponent<TilingSystem>();
    // Selects the chain entry that carries the sets, and so has to be assigned before
    // InitSetsAndCustomObjects looks it up.
    loose.tileOrder = 1;
    loose.InitSetsAndCustomObjects();
    EXPECT_TRUE(loose.transform().Find("Fixed/SETS/Kicker")->gameObject().activeSelf());
    EXPECT_EQ(scene_.test().log().Count(LogLevel::Warning), 0);

    scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE);
    scene_.CreateSpawner([](GameSpawner& s) { s.testTileMode = true; });
    // The same tile is initialised a second time. With a controller present it is now test tile
    // mode that holds the data back, and unlike the first call this one says so in the log.
    loose.InitSetsAndCustomObjects();
    EXPECT_TRUE(loose.transform().Find("Fixed/SETS/Kicker")->gameObject().activeSelf());
    EXPECT_TRUE(scene_.test().log().Contains(LogLevel::Warning, "No need to init sets in test tile mode."));
}

TEST_F(TilingSystemTest, AllTilesModeRouteNeitherGrowsNorHidesWhileSceneryGrowsInEveryMode) {
    const RouteGenerationMode modes[] = {RouteGenerationMode::ROUTE_GENERATE_ALL_TILES,
                                         RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE,
                                         RouteGenerationMode::ROUTE_GENERATE_RANDOM_TILE};
    for (RouteGenerationMode mode : modes) {
        LevelSceneFixture scene;
        EpisodeSpawnData& e01 = scene.AddEpisode(GameEpisode::E01);
        e01.tileRoutesLayer01 = {scene.MakeTile("E01_L01_Flat", 20.0f)};
        e01.prefabsLayer02 = {scene.MakeTile("E01_L02_Hills", 20.0f)};
        // Thirty tiles of 20 units make 600, so the 120 unit drive cannot run out of chain and a
        // route that stands still does so because of its mode.
        std::vector<std::string> chain(30, "E01_L01_Flat");
        scene.SetChain(chain);
        scene.CreateGameController(mode);
        scene.CreateLayerCameras();
        // The route tile stands there already, so that every mode starts from the same route.
        auto& placed = *scene.runtime()
                            .Instantiate(*e01.tileRoutesLayer01[0], &scene.Anchor(1))
                            .GetComponent<TilingSystem>();
        placed.tileOrder = 1;
        scene.CreateSpawner([](GameSpawner& s) { s.spawnLayer1OnStart = false; });
        scene.test().Step();
        const int routeAtStart = scene.Anchor(1).childCount();
        scene.PanCameras(0.0f, 120.0f, 2.0f);

        const bool allTiles = mode == RouteGenerationMode::ROUTE_GENERATE_ALL_TILES;
        // Compares two truths, so it fails both when the route grows in all-tiles mode and when it
        // fails to grow in the other two.
        EXPECT_EQ(scene.Anchor(1).childCount() == routeAtStart, allTiles) << ToString(mode);
        EXPECT_GT(scene.Anchor(2).childCount(), 5) << ToString(mode);
        // The first route tile lies far behind the camera now.
        TilingSystem* first = nullptr;
        for (TilingSystem* tile : LevelSceneFixture::TilesUnder(scene.Anchor(1)))
            if (tile->tileOrder == 1)
                first = tile;
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->elementsHidden, !allTiles) << ToString(mode);
        EXPECT_EQ(Active(*first, "Deco"), allTiles) << ToString(mode);
        // Tiles that will never grow or hide again stop taking frames: every route tile when the
        // whole route is placed at once, and scenery tiles with both neighbours.
        const auto sleeping = [](const TilingSystem& tile) {
            return (tile.sleepingHooks() & Engine::Behaviour::kUpdateHook) != 0;
        };
        for (TilingSystem* tile : LevelSceneFixture::TilesUnder(scene.Anchor(1)))
            EXPECT_EQ(sleeping(*tile), allTiles) << ToString(mode) << " route tile " << tile->tileOrder;
        int finished = 0;
        for (TilingSystem* tile : LevelSceneFixture::TilesUnder(scene.Anchor(2))) {
            const bool done = tile->hasLeftTile && tile->hasRightTile;
            finished += done;
            // A finished tile must sleep. An unfinished one may be asleep or awake, so a sleeping
            // one is left out; for an unfinished tile that is awake the check holds by itself.
            if (done || !sleeping(*tile)) {
                EXPECT_EQ(sleeping(*tile), done) << ToString(mode) << " scenery tile " << tile->tileOrder;
            }
        }
        // Guards the loop above: with no finished tiles it would pass without having tested
        // anything.
        EXPECT_GT(finished, 3) << ToString(mode);
    }
}

TEST_F(TilingSystemTest, MissingControllerOrCameraRegistryStopsGrowthWithAWarning) {
    // Each row leaves out one of the two things a route tile needs in order to grow, and expects
    // the warning that belongs to it.
    struct Case {
        bool controller;
        bool cameras;
        const char* warning;
    } cases[] = {{false, true, "GameController is null"}, {true, false, "Can't assign camera to the layer."}};
    for (const Case& c : cases) {
        LevelSceneFixture scene;
        if (c.controller)
            scene.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_RANDOM_TILE);
        if (c.cameras)
            scene.CreateLayerCameras();
        scene.AddEpisode(GameEpisode::E01).tileRoutesLayer01 = {scene.MakeTile("E01_L01_Flat")};
        auto& tile = *scene.runtime()
                          .Instantiate(*scene.MakeTile("E01_L01_Flat"), &scene.Anchor(1))
                          .GetComponent<TilingSystem>();
        scene.test().Step(5);
        EXPECT_FALSE(tile._generateRuntimeTiles) << c.warning;
        // Initialisation still completes. Only growth is switched off, so the tile does not try
        // again in each frame.
        EXPECT_TRUE(tile._initialized);
        EXPECT_EQ(scene.Anchor(1).childCount(), 1) << c.warning;
        EXPECT_TRUE(scene.test().log().Contains(LogLevel::Warning, c.warning));
    }
}

// Every tile of the four growing layers after each frame of a drive: order, place, neighbours and
// whether its elements show.
std::string TilesNow(LevelSceneFixture& scene) {
    std::ostringstream out;
    for (int layer : {0, 1, 2, 3}) {
        auto tiles = LevelSceneFixture::TilesUnder(scene.Anchor(layer));
        // Sorting makes the text depend on the tiles alone and not on the order in which they were
        // added to the anchor.
        std::sort(tiles.begin(), tiles.end(), [](auto* a, auto* b) { return a->tileOrder < b->tileOrder; });
        out << "L" << layer << ":";
        // A tile of order 1 at x = 0 with both neighbours and hidden elements reads " 1@0<>h".
        // Positions print with the stream's default six significant digits, so smaller differences
        // do not show, and height is not recorded.
        for (TilingSystem* t : tiles)
            out << " " << t->tileOrder << "@" << t->transform().position().x << (t->hasLeftTile ? "<" : "")
                << (t->hasRightTile ? ">" : "") << (Active(*t, "Deco") ? "" : "h");
        out << ";";
    }
    return out.str();
}

// Holds one line of text per frame, and the number of sleeping route tiles added up over the
// frames: 3 tiles asleep for 10 frames count 30.
struct Drive {
    std::vector<std::string> frames;
    int sleepingRouteTileFrames = 0;
};

// A drive that crosses thresholds in every way the view and the tiles can move: panning both ways,
// a jump back, the view widening and changing shape, the route and a scenery layer moving under it,
// and other code showing a far tile's elements. With watching off, the spawner is disabled after
// laying out the level, so every tile looks for itself each frame, as tiles without a watch do.
Drive DriveOverTheRoute(bool watching) {
    LevelSceneFixture scene;
    EpisodeSpawnData& e01 = scene.AddEpisode(GameEpisode::E01);
    AddRouteTiles(scene, e01, {});
    std::vector<std::string> chain;
    // The three widths add up to 60, so ten rounds give a route of 600 units, twice as far as the
    // drive goes.
    for (int i = 0; i < 30; ++i) chain.push_back(kRoutes[i % 3].name);
    scene.SetChain(chain);
    e01.prefabsLayer00 = {scene.MakeTile("E01_L00_Bush", 7.0f), scene.MakeTile("E01_L00_Tree", 11.0f)};
    e01.prefabsLayer02 = {scene.MakeTile("E01_L02_Hills", 10.0f)};
    e01.prefabsLayer03 = {scene.MakeTile("E01_L03_Far", 13.0f)};
    scene.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE);
    scene.CreateLayerCameras();
    GameSpawner& spawner = scene.CreateSpawner([](GameSpawner& s) { s.spawnLayer5OnStart = false; });
    scene.test().Step();
    if (!watching)
        spawner.SetEnabled(false);

    Drive drive;
    // The snapshot is taken after the step, so it shows what the tiles did in answer to the change
    // made just before the call.
    auto frame = [&] {
        scene.test().Step();
        drive.frames.push_back(TilesNow(scene));
        for (TilingSystem* t : LevelSceneFixture::TilesUnder(scene.Anchor(1)))
            drive.sleepingRouteTileFrames += (t->sleepingHooks() & Engine::Behaviour::kUpdateHook) ? 1 : 0;
    };
    // The size is half the view's height, so half its width is size * aspect. The three calls
    // below give 22, then 38.5 from the aspect alone, then 10.
    auto shape = [&](float size, float aspect) {
        for (Engine::Camera* camera : scene.LayerCameras()) {
            camera->SetOrthographicSize(size);
            camera->SetAspect(aspect);
        }
    };
    // Steps of 0.75 make 214 slow frames, in which a tile that reacts a frame late would differ
    // from its counterpart in the other run.
    for (float x = 0.0f; x < 160.0f; x += 0.75f) {
        scene.MoveCameras(x);
        frame();
    }
    scene.MoveCameras(-20.0f);
    frame();
    frame();
    shape(11.0f, 2.0f);
    frame();
    shape(11.0f, 3.5f);
    frame();
    shape(5.0f, 2.0f);
    frame();
    // Here the camera stands still and the tiles move 70 units, so a watch that follows only the
    // camera would miss thresholds being crossed.
    scene.Anchor(1).SetPosition({70.0f, 0.0f, 0.0f});
    frame();
    frame();
    scene.Anchor(1).SetPosition({0.0f, 0.0f, 0.0f});
    scene.Anchor(2).SetPosition({-45.0f, 0.0f, 0.0f});
    frame();
    // Shows one hidden tile behind the watch's back. Both runs pick the first hidden one under the
    // anchor and have to agree on what happens to it in the next frame.
    for (TilingSystem* t : LevelSceneFixture::TilesUnder(scene.Anchor(1)))
        if (t->elementsHidden) {
            t->ShowTileElements();
            break;
        }
    frame();
    for (float x = -20.0f; x < 300.0f; x += 2.5f) {
        scene.MoveCameras(x);
        frame();
    }
    // The way back takes larger steps, 4 units instead of 2.5, and ends left of the start, so
    // thresholds are crossed from the other side.
    for (float x = 300.0f; x > -60.0f; x -= 4.0f) {
        scene.MoveCameras(x);
        frame();
    }
    return drive;
}

TEST_F(TilingSystemTest, WatchedTilesGrowAndHideInTheSameFramesAsTilesThatLookEveryFrame) {
    const Drive watched = DriveOverTheRoute(true);
    const Drive looking = DriveOverTheRoute(false);
    // Stops here if the lengths differ, because the loop uses one index for both lists.
    ASSERT_EQ(watched.frames.size(), looking.frames.size());
    for (std::size_t i = 0; i < watched.frames.size(); ++i)
        ASSERT_EQ(watched.frames[i], looking.frames[i]) << "frame " << i;
    // The drive has 441 frames, so more than one route tile must be asleep per frame on average.
    // Without this check the comparison would also pass if the watch let no tile sleep.
    EXPECT_GT(watched.sleepingRouteTileFrames, static_cast<int>(watched.frames.size()))
        << "route tiles sleep while the view is clear of their thresholds";
    EXPECT_EQ(looking.sleepingRouteTileFrames, 0) << "without a watch a growing route tile looks every frame";
    EXPECT_NE(watched.frames.front(), watched.frames.back()) << "the drive grows and hides tiles";
}

TEST_F(TilingSystemTest, CustomObjectsHideExceptDebrisAndShowAgain) {
    auto& tile = *scene_.runtime()
                      .Instantiate(*scene_.MakeTile("E01_L01_Flat"), &scene_.Anchor(1))
                      .GetComponent<TilingSystem>();
    // No frame runs in this test, so customTransform has to be set by the time Instantiate
    // returns.
    Engine::Transform& custom = *tile.customTransform;
    Engine::GameObject& debris = scene_.test().CreateObject("Shard");
    debris.SetTag("Debris");
    debris.transform().SetParent(&custom, false);
    Engine::GameObject& wheel = scene_.test().CreateObject("Wheel");
    // The wheel hangs below the crate and not directly below Custom, so it should go and return
    // with its parent.
    wheel.transform().SetParent(&custom.Find("Crate")->gameObject().transform(), false);

    tile.HideCustomObjects();
    // The Custom node itself must stay active, since switching it off would take the debris below
    // it out of the scene as well.
    EXPECT_TRUE(custom.gameObject().activeSelf());
    EXPECT_FALSE(custom.Find("Crate")->gameObject().activeSelf());
    EXPECT_TRUE(debris.activeSelf());

    tile.ShowCustomObjects();
    EXPECT_TRUE(custom.Find("Crate")->gameObject().activeSelf());
    EXPECT_TRUE(wheel.activeInHierarchy());
    EXPECT_TRUE(debris.activeSelf());
}

}  // namespace
}  // namespace Tamberlo
