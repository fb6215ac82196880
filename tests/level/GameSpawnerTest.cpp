/*
 * Checks how the game spawner turns episode data into a level: tiles and sky on the layer anchors,
 * a vehicle in the scene, and later the next route tile on request. The data reach it through the
 * scene fixture, which holds the episodes, the tile chain and the level, and an optional
 * GameController adds the route generation mode. Tests of the start-up work create the spawner
 * last and then step the runtime. Tests of the lookup methods skip the step and set
 * episodeSpawnData themselves. Cases that need another level build a fresh scene, because a second
 * spawner removes itself while the first is registered. The final test covers the registry of
 * layer cameras.
 */
#include "level/GameSpawner.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/LevelTask.h"
#include "engine/camera/CameraTarget2D.h"
#include "engine/core/Random.h"
#include "level/LevelSceneFixture.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {
namespace {

using Engine::LogLevel;
using Testing::LevelSceneFixture;
using Testing::TestTile;

LevelTask TaskOf(LevelTaskType type) {
    LevelTask task;
    task.taskType = type;
    return task;
}

// An episode with one scenery tile per layer, a sun and a sky, and route tiles of several sizes.
class GameSpawnerTest : public ::testing::Test {
protected:
    explicit GameSpawnerTest(std::uint64_t seed = 1) : scene_(seed) {}

    void SetUp() override {
        EpisodeSpawnData& e01 = scene_.AddEpisode(GameEpisode::E01);
        // Each anchor gets a different position, so an anchor that received another layer's value
        // would be noticed.
        e01.layerAnchorValuesData.layer00 = {0.0f, -1.0f, 0.0f};
        e01.layerAnchorValuesData.layer01 = {1.0f, 0.0f, 0.0f};
        e01.layerAnchorValuesData.layer02 = {2.0f, 0.0f, 0.0f};
        e01.layerAnchorValuesData.layer03 = {3.0f, 0.0f, 0.0f};
        e01.layerAnchorValuesData.layer05 = {5.0f, 0.0f, 0.0f};
        e01.prefabsLayer00 = {scene_.MakeTile("E01_L00_Grass")};
        e01.prefabsLayer02 = {scene_.MakeTile("E01_L02_Hills")};
        e01.prefabsLayer03 = {scene_.MakeTile("E01_L03_Peaks")};
        // The list holds the sun and sky of two episodes, so the spawner has to choose by name
        // prefix and cannot just take all of them.
        e01.prefabsLayer05 = {scene_.MakePrefab("E01_L05_Sun"), scene_.MakePrefab("E01_L05_Sky"),
                              scene_.MakePrefab("E03_L05_Sun"), scene_.MakePrefab("E03_L05_Sky")};
        // The order here differs from the chains some tests set, which tells a lookup by chain
        // name from a lookup by list position.
        e01.tileRoutesLayer01 = {
            scene_.MakeTile("E01_L01_Start", 16.0f, 3.0f, 0.0f),
            scene_.MakeTile("E01_L01_Flat", 20.0f, 0.0f, 0.0f),
            scene_.MakeTile("E01_L01_Up", 30.0f, 0.0f, 2.0f),
            scene_.MakeTile("E01_L01_Down", 24.0f, 1.0f, -1.5f),
            scene_.MakeTile("E01_L01_Finish", 18.0f, 0.5f, 4.0f),
        };
        plain_.vehiclePrefab = scene_.MakePrefab("Plain", [](Engine::GameObject& root) {
            root.AddComponent<VehicleController>().manualConfiguration = true;
        });
        transporter_.vehiclePrefab = scene_.MakePrefab("Transporter", [](Engine::GameObject& root) {
            root.AddComponent<VehicleController>().manualConfiguration = true;
        });
        scene_.spawnData().vehicles = {&plain_, &transporter_};
        // Both settings are static and shared by all tests, so they are set again for each one.
        // They are indices into the vehicles list above: 0 is the plain vehicle and 1 the
        // transporter.
        GameSettings::vehicleSetIndex = 0;
        GameSettings::vehicleTransportableSetIndex = 1;
    }

    LevelSceneFixture scene_;
    VehicleData plain_;
    VehicleData transporter_;
};

TEST_F(GameSpawnerTest, AllTilesModeLaysTheWholeChainWithTileZeroFirstAndEndsMeeting) {
    scene_.SetChain({"E01_L01_Start", "E01_L01_Flat", "E01_L01_Up", "E01_L01_Down", "E01_L01_Finish"});
    scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_ALL_TILES);
    scene_.CreateSpawner();
    scene_.test().Step();

    const auto tiles = LevelSceneFixture::TilesUnder(scene_.Anchor(1));
    ASSERT_EQ(tiles.size(), 5u) << scene_.test().Errors();
    const char* expected[] = {"E01_L01_Start", "E01_L01_Flat", "E01_L01_Up", "E01_L01_Down",
                              "E01_L01_Finish"};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->gameObject().name(), std::string(expected[i]) + "(Clone)");
        EXPECT_EQ(tiles[i]->tileOrder, static_cast<int>(i));
    }
    // The chain is laid out around tile 1, which stands at the anchor's origin, and tile 0 goes to
    // its left.
    EXPECT_EQ(tiles[1]->transform().localPosition(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
        const TilingSystem& left = *tiles[i];
        const TilingSystem& right = *tiles[i + 1];
        const glm::vec3 a = left.transform().localPosition();
        const glm::vec3 b = right.transform().localPosition();
        // Positions are tile centres, so neighbours stand half of each width apart. A tile 20 wide
        // at x = 0 meets one 30 wide at 10 + 15 = 25.
        EXPECT_FLOAT_EQ(a.x + left.tileWidth / 2.0f, b.x - right.tileWidth / 2.0f) << "seam " << i;
        // The heights at the seam must agree as well. If the left tile ends 2 above its own origin
        // and the right one starts 1 above its own, the right tile stands 1 higher.
        EXPECT_FLOAT_EQ(a.y + left.endYPosition, b.y + right.startYPosition) << "seam " << i;
        EXPECT_FLOAT_EQ(a.z, b.z);
    }
    // The anchor stands where the episode puts it.
    EXPECT_EQ(scene_.Anchor(1).localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(scene_.test().log().Count(LogLevel::Error), 0) << scene_.test().Errors();
}

TEST_F(GameSpawnerTest, NextTileModeSpawnsOnlyTheTileOfOrderOne) {
    // Order 1 in this chain is Up, while index 1 in the episode's route list is Flat, so the
    // result shows that the name comes from the chain.
    scene_.SetChain({"E01_L01_Start", "E01_L01_Up", "E01_L01_Flat"});
    scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE);
    scene_.CreateSpawner();
    scene_.test().Step();

    const auto tiles = LevelSceneFixture::TilesUnder(scene_.Anchor(1));
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0]->gameObject().name(), "E01_L01_Up(Clone)");
    EXPECT_EQ(tiles[0]->tileOrder, 1);
}

TEST_F(GameSpawnerTest, RandomTileModeLeavesTheRouteAnchorEmptyAndCleansWhatStoodThere) {
    // The objects left on anchors 1 and 2 stand for content from before the start. Both must go,
    // although in this mode only layer 2 receives something new.
    Engine::GameObject& leftover = scene_.test().CreateObject("Leftover");
    leftover.transform().SetParent(&scene_.Anchor(1), false);
    Engine::GameObject& oldHills = scene_.test().CreateObject("OldHills");
    oldHills.transform().SetParent(&scene_.Anchor(2), false);
    scene_.SetChain({"E01_L01_Start", "E01_L01_Flat"});
    scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_RANDOM_TILE);
    scene_.CreateSpawner();
    scene_.test().Step();

    EXPECT_EQ(scene_.Anchor(1).childCount(), 0);
    ASSERT_EQ(scene_.Anchor(2).childCount(), 1);
    EXPECT_EQ(scene_.Anchor(2).GetChild(0)->gameObject().name(), "E01_L02_Hills(Clone)");
}

TEST_F(GameSpawnerTest, SceneryLayersAndSkyAreSpawnedOnTheirAnchors) {
    scene_.SetChain({"E01_L01_Start", "E01_L01_Flat"});
    scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_ALL_TILES);
    // Layer 3 has a tile in the episode data, so its empty anchor below is the work of this flag.
    scene_.CreateSpawner([](GameSpawner& spawner) { spawner.spawnLayer3OnStart = false; });
    scene_.test().Step();

    struct Case {
        int layer;
        std::vector<std::string> names;
    } cases[] = {{0, {"E01_L00_Grass(Clone)"}},
                 {2, {"E01_L02_Hills(Clone)"}},
                 {3, {}},
                 {5, {"E01_L05_Sun(Clone)", "E01_L05_Sky(Clone)"}}};
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (Engine::Transform* child : scene_.Anchor(c.layer).children())
            names.push_back(child->gameObject().name());
        EXPECT_EQ(names, c.names) << "layer " << c.layer;
    }
    const auto grass = LevelSceneFixture::TilesUnder(scene_.Anchor(0));
    ASSERT_EQ(grass.size(), 1u);
    // A scenery tile gets order 1 at the start, the same order that next-tile mode gives its
    // single route tile.
    EXPECT_EQ(grass[0]->tileOrder, 1);
    EXPECT_EQ(scene_.Anchor(0).localPosition(), glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(scene_.Anchor(5).localPosition(), glm::vec3(5.0f, 0.0f, 0.0f));
}

TEST_F(GameSpawnerTest, VehicleIndexFollowsTheDeliveryTask) {
    struct Case {
        std::vector<LevelTaskType> tasks;
        const char* vehicle;
    } cases[] = {
        {{LevelTaskType::TASK_COLLECT_COINS}, "Plain(Clone)"},
        {{LevelTaskType::TASK_TIME_LIMIT, LevelTaskType::TASK_SECURE_DELIVERY}, "Transporter(Clone)"},
        {{}, "Plain(Clone)"},
    };
    for (const Case& c : cases) {
        // A new scene for each row, since a spawner still registered from the row before would
        // make the new one remove itself.
        LevelSceneFixture scene;
        EpisodeSpawnData& e01 = scene.AddEpisode(GameEpisode::E01);
        e01.tileRoutesLayer01 = {scene.MakeTile("E01_L01_Flat")};
        VehicleData plain, transporter;
        plain.vehiclePrefab = scene.MakePrefab("Plain", [](Engine::GameObject& root) {
            root.AddComponent<VehicleController>().manualConfiguration = true;
        });
        transporter.vehiclePrefab = scene.MakePrefab("Transporter", [](Engine::GameObject& root) {
            root.AddComponent<VehicleController>().manualConfiguration = true;
        });
        scene.spawnData().vehicles = {&plain, &transporter};
        GameSettings::vehicleSetIndex = 0;
        GameSettings::vehicleTransportableSetIndex = 1;
        for (LevelTaskType type : c.tasks) scene.level().levelTasks.levelTasks.push_back(TaskOf(type));
        scene.level().vehicleStartPosition = {2.0f, 1.5f, 0.0f};
        scene.SetChain({"E01_L01_Flat", "E01_L01_Flat"});
        GameController& controller =
            scene.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_ALL_TILES);
        scene.CreateSpawner();
        scene.test().Step();

        ASSERT_NE(controller.currentVehicleController, nullptr) << c.vehicle;
        Engine::GameObject& vehicle = controller.currentVehicleController->gameObject();
        EXPECT_EQ(vehicle.name(), c.vehicle);
        // The vehicle is a root object, so the start position taken from the level is also its
        // world position.
        EXPECT_EQ(vehicle.transform().parent(), nullptr);
        EXPECT_EQ(vehicle.transform().localPosition(), glm::vec3(2.0f, 1.5f, 0.0f));
        // The camera must already follow the vehicle after the first step, looking 5 units ahead
        // in x and 1.4 above it, with full influence on both axes.
        const Engine::CameraTarget2D* target = scene.rig().GetCameraTarget(vehicle.transform());
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->offset(), glm::vec2(5.0f, 1.4f));
        EXPECT_FLOAT_EQ(target->horizontalInfluence(), 1.0f);
        EXPECT_FLOAT_EQ(target->verticalInfluence(), 1.0f);
    }
}

TEST_F(GameSpawnerTest, SunStandsAtHeightThreeAndAWholeXFromMinusFiveToFour) {
    std::set<float> xs;
    // There are ten possible positions, and a given one is missed by 60 even draws about twice in
    // a thousand (0.9 to the power of 60). The seeds are fixed, so the outcome is the same on
    // every run.
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        LevelSceneFixture scene(seed);
        EpisodeSpawnData& e01 = scene.AddEpisode(GameEpisode::E01);
        e01.prefabsLayer05 = {scene.MakePrefab("E01_L05_Sky"), scene.MakePrefab("E01_L05_Sun")};
        scene.CreateSpawner([](GameSpawner& spawner) {
            // This episode has no prefabs for layers 0, 2 and 3, so they are switched off.
            spawner.spawnLayer0OnStart = spawner.spawnLayer2OnStart = spawner.spawnLayer3OnStart = false;
        });
        scene.test().Step();

        Engine::Transform* sun = scene.Anchor(5).Find("E01_L05_Sun(Clone)");
        ASSERT_NE(sun, nullptr);
        const glm::vec3 p = sun->localPosition();
        EXPECT_EQ(p.y, 3.0f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_GE(p.x, -5.0f);
        EXPECT_LE(p.x, 4.0f);
        xs.insert(p.x);
    }
    EXPECT_TRUE(xs.count(-5.0f) && xs.count(4.0f)) << "the whole range is drawn from";
}

TEST_F(GameSpawnerTest, WithoutGameControllerTheFirstEpisodeIsUsedWithOneWarning) {
    LevelSceneFixture scene;
    // E02 is added first and ends up at index 0. Picking the first entry of the list would bring
    // in the Wrong tile, so E01 has to be found by its episode value.
    EpisodeSpawnData& e02 = scene.AddEpisode(GameEpisode::E02);
    e02.prefabsLayer05 = {scene.MakePrefab("E03_L05_Sun"), scene.MakePrefab("E03_L05_Sky")};
    e02.prefabsLayer02 = {scene.MakeTile("E02_L02_Wrong")};
    EpisodeSpawnData& e01 = scene.AddEpisode(GameEpisode::E01);
    e01.prefabsLayer05 = {scene.MakePrefab("E01_L05_Sun"), scene.MakePrefab("E03_L05_Sun"),
                          scene.MakePrefab("E03_L05_Sky")};
    e01.prefabsLayer02 = {scene.MakeTile("E01_L02_Right")};
    // Without a controller two sources are mixed: the prefab lists come from E01, while the sun
    // and sky are picked by the name of the current episode, here E03. That is why E01's list
    // holds an E03 pair.
    GameSettings::SetCurrentEpisode(GameEpisode::E03);
    GameSpawner& spawner =
        scene.CreateSpawner([](GameSpawner& s) { s.spawnLayer0OnStart = s.spawnLayer3OnStart = false; });
    // Three steps, so that a warning repeated on each frame would be counted more than once.
    scene.test().Step(3);

    EXPECT_EQ(spawner.episodeSpawnData, &scene.spawnData().episodeSpawnDataList[1]);
    const auto warnings = scene.test().log().Texts(LogLevel::Warning);
    EXPECT_EQ(
        std::count(warnings.begin(), warnings.end(), "GameController is null, taking prefabs from E01."), 1);
    EXPECT_NE(scene.Anchor(2).Find("E01_L02_Right(Clone)"), nullptr);
    EXPECT_NE(scene.Anchor(5).Find("E03_L05_Sun(Clone)"), nullptr);
    EXPECT_NE(scene.Anchor(5).Find("E03_L05_Sky(Clone)"), nullptr);
    EXPECT_EQ(scene.Anchor(5).Find("E01_L05_Sun(Clone)"), nullptr);
}

TEST_F(GameSpawnerTest, TestTileModeDrawsByTheProbability) {
    const Engine::Prefab* testTile = scene_.MakeTile("E01_L01_Test");
    const auto& routes = scene_.spawnData().episodeSpawnDataList[0].tileRoutesLayer01;
    GameSpawner& spawner = scene_.CreateSpawner([&](GameSpawner& s) {
        s.testTileMode = true;
        s.testTilePrefab = testTile;
    });
    // Assigned by hand because the runtime is never stepped here, so the start-up work that would
    // choose an episode has not run.
    spawner.episodeSpawnData = &scene_.spawnData().episodeSpawnDataList[0];
    for (float probability : {0.0f, 100.0f, 30.0f}) {
        spawner.testProbability = probability;
        // The spawner draws from the runtime's shared generator. Seeding it again for each
        // probability, after the spawner exists, brings it level with the copy below.
        scene_.runtime().random().Seed(7);
        // The same generator, replayed: one draw from 0..99, then one for the random route tile if needed.
        Engine::Random mirror(7);
        int testTiles = 0;
        for (int i = 0; i < 300; ++i) {
            const Engine::Prefab* got = spawner.GetNextTiledRoutePrefab(i);
            const int r = mirror.Range(0, 100);
            // The draw r runs from 0 to 99. At probability 0 it would have to exceed 100, which
            // never happens. At 30 it must exceed 70, which 71 to 99 do, 29 values out of 100. The
            // second number is drawn only when the test tile loses, so a spawner that always drew
            // twice would drift away from the copy.
            const Engine::Prefab* expected =
                static_cast<float>(r) > 100.0f - probability
                    ? testTile
                    : routes[static_cast<std::size_t>(mirror.Range(0, static_cast<int>(routes.size())))];
            ASSERT_EQ(got, expected) << "probability " << probability << ", draw " << i;
            if (got == testTile)
                ++testTiles;
        }
        if (probability == 0.0f) {
            EXPECT_EQ(testTiles, 0);
        } else if (probability == 100.0f) {
            // At 100 a draw of 0 still gives a route tile, which is about 3 in 300, so the limit
            // leaves room below the full count.
            EXPECT_GT(testTiles, 280);
        }
    }
}

TEST_F(GameSpawnerTest, NextRouteTemplateByMode) {
    scene_.SetChain({"E01_L01_Start", "E01_L01_Flat", "E01_L01_Up"});
    GameController& controller = scene_.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_NEXT_TILE);
    GameSpawner& spawner = scene_.CreateSpawner();
    const EpisodeSpawnData& e01 = scene_.spawnData().episodeSpawnDataList[0];
    // No step is run, so the lookups below depend on this assignment.
    spawner.episodeSpawnData = &e01;

    // On the route layer the index is a position in the chain: 2 is Up, 0 is Start, and 3 lies
    // past the end and gives null.
    EXPECT_EQ(spawner.GetNextPrefabByEpisodeAndLayerName("Layer_01", 2),
              e01.GetTileRouteByName("E01_L01_Up"));
    EXPECT_EQ(spawner.GetNextPrefabByEpisodeAndLayerName("Layer_01", 0),
              e01.GetTileRouteByName("E01_L01_Start"));
    EXPECT_EQ(spawner.GetNextPrefabByEpisodeAndLayerName("Layer_01", 3), nullptr);
    // A scenery layer has no chain, so index 3 is no limit here and the layer's single prefab
    // comes back.
    EXPECT_EQ(spawner.GetNextPrefabByEpisodeAndLayerName("Layer_02", 3), e01.prefabsLayer02[0]);
    EXPECT_EQ(spawner.GetNextPrefabByEpisodeAndLayerName("Layer_04", 3), nullptr);

    // The mode is read from the controller on each call, so changing it takes effect at once. With
    // all tiles laid there is no next template, even for an index inside the chain.
    controller.routeGenerationMode = RouteGenerationMode::ROUTE_GENERATE_ALL_TILES;
    EXPECT_EQ(spawner.GetNextTiledRoutePrefab(2), nullptr);
    controller.routeGenerationMode = RouteGenerationMode::ROUTE_GENERATE_RANDOM_TILE;
    // In random mode the index plays no part, and any route of the episode is a valid answer,
    // including ones that are not in the chain.
    for (int i = 0; i < 20; ++i) {
        const Engine::Prefab* drawn = spawner.GetNextTiledRoutePrefab(i);
        EXPECT_NE(std::find(e01.tileRoutesLayer01.begin(), e01.tileRoutesLayer01.end(), drawn),
                  e01.tileRoutesLayer01.end());
    }
}

TEST_F(GameSpawnerTest, RouteLayerIsRecognisedByTheEndOfItsName) {
    struct Case {
        const char* name;
        // The match is on the ending and respects case. Layer_011 contains the name but does not
        // end with it, and the empty string is shorter than the ending and must simply give false.
        bool route;
    } cases[] = {{"Layer_01", true},  {"Anchor_Layer_01", true}, {"Layer_011", false},
                 {"layer_01", false}, {"Layer_00", false},       {"", false}};
    for (const Case& c : cases) EXPECT_EQ(GameSpawner::IsRouteLayer(c.name), c.route) << c.name;
}

TEST_F(GameSpawnerTest, PoliceChaseHidesTheForegroundWhenPlayStarts) {
    struct Case {
        std::vector<LevelTaskType> tasks;
        bool foregroundShown;
    } cases[] = {{{LevelTaskType::TASK_POLICE_CHASE}, false}, {{LevelTaskType::TASK_COLLECT_COINS}, true}};
    for (const Case& c : cases) {
        LevelSceneFixture scene;
        EpisodeSpawnData& e01 = scene.AddEpisode(GameEpisode::E01);
        e01.prefabsLayer00 = {scene.MakeTile("E01_L00_Grass")};
        for (LevelTaskType type : c.tasks) scene.level().levelTasks.levelTasks.push_back(TaskOf(type));
        // Random-tile mode leaves the route anchor empty at the start, which suits an episode that
        // has no route tiles.
        scene.CreateGameController(RouteGenerationMode::ROUTE_GENERATE_RANDOM_TILE);
        scene.CreateSpawner();
        scene.test().Step(3);
        ASSERT_TRUE(scene.Anchor(0).gameObject().activeSelf());

        // The first argument is the state being entered and the second the one being left.
        // Entering STATE_BEFORE_PLAY must not hide anything yet.
        scene.stateChannel().RaiseEvent(GameState::STATE_BEFORE_PLAY, GameState::STATE_UNKNOWN);
        EXPECT_TRUE(scene.Anchor(0).gameObject().activeSelf());
        scene.stateChannel().RaiseEvent(GameState::STATE_PLAY, GameState::STATE_BEFORE_PLAY);
        // The anchor object itself is switched off, which hides the tiles under it without
        // destroying them.
        EXPECT_EQ(scene.Anchor(0).gameObject().activeSelf(), c.foregroundShown);
    }
}

TEST_F(GameSpawnerTest, ASecondSpawnerRemovesItselfAndTheFirstStaysRegistered) {
    // The first spawner has its layers switched off, so anything found on an anchor afterwards
    // could only come from the second.
    GameSpawner& first = scene_.CreateSpawner([](GameSpawner& s) {
        s.spawnLayer0OnStart = s.spawnLayer1OnStart = s.spawnLayer2OnStart = false;
        s.spawnLayer3OnStart = s.spawnLayer5OnStart = false;
    });
    // The duplicate still exists when it is returned and is gone after the step. A Ref turns null
    // when its object is destroyed, so it can be asked about safely where a plain pointer would
    // dangle.
    Engine::Ref<GameSpawner> second(&scene_.CreateSpawner());
    EXPECT_EQ(GameSpawner::Instance, &first);
    scene_.test().Step();
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(GameSpawner::Instance, &first);
    EXPECT_EQ(scene_.Anchor(2).childCount(), 0) << "the duplicate built nothing";
}

TEST_F(GameSpawnerTest, DeliveryItemIsPlacedUnderItsParent) {
    GameSpawner& spawner = scene_.CreateSpawner();
    Engine::GameObject& vehicle = scene_.test().CreateObject("Vehicle");
    vehicle.transform().SetPosition({10.0f, 2.0f, 0.0f});
    // The delivery list is still empty here: the call reports an error and returns null instead of
    // failing.
    EXPECT_EQ(spawner.SpawnDeliveryItem({0.5f, 1.0f, 0.0f}, &vehicle.transform()), nullptr);
    EXPECT_TRUE(scene_.test().log().Contains(LogLevel::Error, "no delivery item"));

    scene_.spawnData().deliveryItems = {scene_.MakePrefab("Pig")};
    Engine::GameObject* pig = spawner.SpawnDeliveryItem({0.5f, 1.0f, 0.0f}, &vehicle.transform());
    ASSERT_NE(pig, nullptr);
    EXPECT_EQ(pig->name(), "Pig(Clone)");
    EXPECT_EQ(pig->transform().parent(), &vehicle.transform());
    // The position passed in is relative to the parent: (10, 2) plus (0.5, 1) gives (10.5, 3).
    EXPECT_EQ(pig->transform().position(), glm::vec3(10.5f, 3.0f, 0.0f));
}

TEST(ParallaxCameraControllerTest, CameraByExactLayerNameAndOneRegisteredInstance) {
    Testing::LevelSceneFixture scene;
    ParallaxCameraController& registry = scene.CreateLayerCameras();
    Engine::Camera* cameras[] = {registry.parallaxCameraLayer00, registry.parallaxCameraLayer01,
                                 registry.parallaxCameraLayer02, registry.parallaxCameraLayer03,
                                 registry.parallaxCameraLayer04, registry.parallaxCameraLayer05};
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(cameras[i], nullptr);
        EXPECT_EQ(registry.GetCameraByLayerName("Layer_0" + std::to_string(i)), cameras[i]);
    }
    // Near misses of a valid name: a number past the last layer, a different case, a missing zero,
    // a trailing space and an empty name. Each gives null and no fallback camera.
    for (const char* other : {"Layer_06", "layer_01", "Layer_1", "Layer_01 ", ""})
        EXPECT_EQ(registry.GetCameraByLayerName(other), nullptr) << '"' << other << '"';

    EXPECT_EQ(ParallaxCameraController::Instance, &registry);
    // Held through a Ref because the duplicate destroys itself by the end of the step, and the
    // registered instance must still be the first one afterwards.
    Engine::Ref<ParallaxCameraController> duplicate(
        &scene.test().CreateObject("Duplicate").AddComponent<ParallaxCameraController>());
    scene.test().Step();
    EXPECT_EQ(duplicate.get(), nullptr);
    EXPECT_EQ(ParallaxCameraController::Instance, &registry);
}

}  // namespace
}  // namespace Tamberlo
