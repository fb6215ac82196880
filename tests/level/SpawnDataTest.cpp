/*
 * Checks the lookups of SpawnData and its episode records: by layer, by name, by episode and by
 * vehicle index. The data is filled in by hand, without a running scene, and results are compared
 * by address, so a test can tell which of two equally named entries came back. A lookup that finds
 * nothing is expected to give null.
 */
#include "level/SpawnData.h"

#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {
namespace {

class SpawnDataTest : public ::testing::Test {
protected:
    const Engine::Prefab* Make(const std::string& name) {
        prefabs_.emplace_back(name, Engine::Prefab::Builder{});
        return &prefabs_.back();
    }

    // A deque keeps its elements in place when it grows at the end, so the pointers Make has
    // handed out stay valid; a vector could move the prefabs.
    std::deque<Engine::Prefab> prefabs_;
};

TEST_F(SpawnDataTest, PrefabsByLayerServeTheFiveSceneryLayersOnly) {
    EpisodeSpawnData record;
    // The lists are all empty here, so comparing contents would prove nothing; the addresses show
    // that each layer name leads to its own member.
    const EpisodeSpawnData::PrefabList* expected[] = {&record.prefabsLayer00, &record.prefabsLayer02,
                                                      &record.prefabsLayer03, &record.prefabsLayer04,
                                                      &record.prefabsLayer05};
    const char* names[] = {"Layer_00", "Layer_02", "Layer_03", "Layer_04", "Layer_05"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(record.GetPrefabsByLayer(names[i]), expected[i]) << names[i];

    // Near misses in case, trailing space and number must not match. Layer_01 is refused too, as
    // its prefabs are the tile routes, reached through GetTileRoutes.
    for (const char* other : {"Layer_01", "layer_00", "Layer_00 ", "Layer_06", "", "Anchor_L00"})
        EXPECT_EQ(record.GetPrefabsByLayer(other), nullptr) << '"' << other << '"';
    EXPECT_EQ(&record.GetTileRoutes(), &record.tileRoutesLayer01);
}

TEST_F(SpawnDataTest, NamedLookupsAreExactAndFindTheFirstOfTwins) {
    const Engine::Prefab* first = Make("E01_L01_Flat01");
    const Engine::Prefab* twin = Make("E01_L01_Flat01");
    const Engine::Prefab* hill = Make("E01_L01_Hill01");
    EpisodeSpawnData record;
    // The leading null stands for an unfilled slot that the name search must step over before it
    // reaches first.
    record.tileRoutesLayer01 = {nullptr, first, twin, hill};
    record.prefabsLayer03 = {hill, first, twin};
    SpawnData data;
    // The twins are listed in the opposite order here, so the expected result is twin: list order
    // decides, not the order of creation.
    data.commonPrefabs = {twin, first};

    EXPECT_EQ(record.GetTileRouteByName("E01_L01_Flat01"), first);
    EXPECT_EQ(record.GetTileRouteByName("E01_L01_Hill01"), hill);
    EXPECT_EQ(record.GetPrefabByLayerAndName("Layer_03", "E01_L01_Flat01"), first);
    EXPECT_EQ(data.GetCommonPrefabByName("E01_L01_Flat01"), twin);
    for (const char* miss : {"e01_l01_flat01", "E01_L01_Flat01 ", " E01_L01_Flat01", "E01_L01_Flat0", ""}) {
        EXPECT_EQ(record.GetTileRouteByName(miss), nullptr) << '"' << miss << '"';
        EXPECT_EQ(record.GetPrefabByLayerAndName("Layer_03", miss), nullptr) << '"' << miss << '"';
        EXPECT_EQ(data.GetCommonPrefabByName(miss), nullptr) << '"' << miss << '"';
    }
    // The route list is not reachable through the scenery lookups.
    EXPECT_EQ(record.GetPrefabByLayerAndName("Layer_01", "E01_L01_Hill01"), nullptr);
}

TEST_F(SpawnDataTest, EpisodeRecordIsTheFirstListedForItsEpisode) {
    SpawnData data;
    data.episodeSpawnDataList.resize(3);
    data.episodeSpawnDataList[0].episode = GameEpisode::E02;
    data.episodeSpawnDataList[1].episode = GameEpisode::E01;
    data.episodeSpawnDataList[1].name = "first";
    // The second E01 record differs from the first only in its name, which shows which of them the
    // lookup returned.
    data.episodeSpawnDataList[2].episode = GameEpisode::E01;
    data.episodeSpawnDataList[2].name = "second";

    ASSERT_NE(data.GetEpisodeSpawnData(GameEpisode::E01), nullptr);
    EXPECT_EQ(data.GetEpisodeSpawnData(GameEpisode::E01)->name, "first");
    EXPECT_EQ(data.GetEpisodeSpawnData(GameEpisode::E02), &data.episodeSpawnDataList[0]);
    EXPECT_EQ(data.GetEpisodeSpawnData(GameEpisode::E04), nullptr);
}

TEST_F(SpawnDataTest, VehiclePrefabByIndexWithinTheList) {
    VehicleData pickup;
    pickup.vehiclePrefab = Make("Pickup");
    VehicleData buggy;
    buggy.vehiclePrefab = Make("Buggy");
    SpawnData data;
    // Index 2 is inside the list but holds null, while 3 is the first index past its end; both
    // must give null, as must -1.
    data.vehicles = {&pickup, &buggy, nullptr};

    EXPECT_EQ(data.GetVehiclePrefab(0), pickup.vehiclePrefab);
    EXPECT_EQ(data.GetVehiclePrefab(1), buggy.vehiclePrefab);
    for (int index : {-1, 2, 3, 100}) EXPECT_EQ(data.GetVehiclePrefab(index), nullptr) << index;
}

}  // namespace
}  // namespace Tamberlo
