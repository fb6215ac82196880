/*
 * Holds the shipped vehicle catalogue against the other content that must agree with it: the
 * sprite library's layouts, the registered prefabs and the spawn list. The fixture installs the
 * art, loads the catalogue and registers the templates, in that order, into the assets of one test
 * runtime. The index ties these sources together, since a vehicle's position in the list selects
 * its art layout, its prefab path and its spawn entry. The remaining tests check the balance of
 * ratings, prices and load carriers across the whole list.
 */
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/art/SpriteLibrary.h"
#include "content/vehicles/VehicleBodyData.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/GameChannels.h"
#include "engine/data/JsonDocument.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo::Testing {
namespace {

// The shipped catalogue, as the game loads it.
class VehicleCatalogueContentTest : public ::testing::Test {
protected:
    // Holds the assets that the pointers below refer to, so they are valid only as long as this
    // runtime lives.
    TestRuntime t;
    std::vector<VehicleData*> vehicles;
    const SpriteLibrary* library = nullptr;

    // The assertions are fatal, and gtest skips the test body after a fatal failure here, so the
    // tests can rely on clean art and a loaded catalogue.
    void SetUp() override {
        t.LoadScene("GameScene", [](Engine::Scene&) {});
        const auto artProblems = SpriteLibrary::Install(t.runtime().assets());
        ASSERT_TRUE(artProblems.empty()) << artProblems.front();
        library = SpriteLibrary::Find(t.runtime().assets());
        auto catalogue = VehicleCatalogLoader::Load(t.runtime().assets());
        ASSERT_TRUE(catalogue.problems.empty()) << catalogue.problems.front();
        // Copies pointers, not vehicles. Register sets vehiclePrefab on the same objects, which is
        // how the tests get to see it.
        vehicles = catalogue.vehicles;
        VehicleTemplates::Register(t.runtime(), GameChannels::CreateIn(t.runtime().assets()), vehicles);
    }
    // Dereferences without a check, so it is only for vehicles that came from the catalogue and
    // therefore have a body.
    const VehicleBodyData& Body(const VehicleData& data) {
        return *VehicleCatalogLoader::FindBody(t.runtime().assets(), data);
    }
};

TEST_F(VehicleCatalogueContentTest, EveryShopVehicleOfTheArtIsInTheCatalogueWithItsTemplate) {
    ASSERT_NE(library, nullptr);
    // Layouts with a negative index are not shop vehicles and are left out of the count. With
    // equal counts and a layout found for each catalogue index below, neither side has an entry
    // the other lacks.
    std::size_t shopVehicles = 0;
    for (const VehicleArtLayout& layout : library->vehicles())
        if (layout.index >= 0)
            ++shopVehicles;
    EXPECT_EQ(vehicles.size(), shopVehicles);
    EXPECT_GE(vehicles.size(), 8u);
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const VehicleData& data = *vehicles[i];
        SCOPED_TRACE(data.vehicleName);
        ASSERT_NE(data.vehiclePrefab, nullptr);
        // The prefab stored in the data and the one loaded by path must be the same object, so
        // both ways of spawning give the same vehicle.
        EXPECT_EQ(data.vehiclePrefab, t.runtime().resources().Load(VehicleTemplates::PrefabPath(static_cast<int>(i))));
        const VehicleArtLayout* layout = library->VehicleAt(static_cast<std::int32_t>(i));
        ASSERT_NE(layout, nullptr);
        const VehicleBodyData& body = Body(data);
        EXPECT_EQ(body.chassisArt, layout->body + ".svg");
        EXPECT_EQ(body.wheelArt, layout->wheel + ".svg");
        EXPECT_FLOAT_EQ(body.backWheel.radius, layout->wheelRadius);
        EXPECT_FLOAT_EQ(body.frontWheel.radius, layout->wheelRadius);
        EXPECT_FLOAT_EQ(body.backWheel.position.x, layout->backWheel.x);
        EXPECT_FLOAT_EQ(body.frontWheel.position.x, layout->frontWheel.x);
        // The chassis fills the drawing: its outline spans the body sprite within a bumper or a spare wheel.
        float left = 0.0f, right = 0.0f, top = 0.0f;
        // Finds the extent over the corners of all chassis parts. The limits start at 0, the
        // vehicle's origin, so an outline from -1.2 to 1.2 gives a width of 2.4.
        for (const auto& part : body.chassisParts)
            for (glm::vec2 p : part) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::max(top, p.y);
            }
        EXPECT_NEAR(right - left, layout->bodySize.x, 0.3f);

        Engine::GameObject& root = t.runtime().Instantiate(*data.vehiclePrefab);
        // Checks the sprites on an instance and not on the data, so an art name that leads to no
        // usable image shows up with the name of the object that carries it.
        for (Engine::SpriteRenderer* art : root.GetComponentsInChildren<Engine::SpriteRenderer>()) {
            ASSERT_NE(art->sprite, nullptr) << art->gameObject().name();
            EXPECT_TRUE(art->sprite->valid()) << art->gameObject().name();
        }
        EXPECT_NE(root.GetComponent<Engine::SpriteRenderer>(), nullptr);
        // Removed at once, so instances do not pile up in the scene over the loop.
        t.runtime().DestroyImmediate(root);
    }
}

TEST_F(VehicleCatalogueContentTest, RatingsCoverEveryPointOnEachRowAndPricesRiseFromZero) {
    // The lambdas capture nothing and so convert to plain function pointers, which lets stored
    // ratings and computed ones go through the same loop.
    struct Row {
        const char* name;
        int (*points)(const VehicleData&);
    } rows[] = {
        {"speed", [](const VehicleData& d) { return d.GetSpeedPoints(); }},
        {"engine", [](const VehicleData& d) { return d.GetEnginePoints(); }},
        {"wheels", [](const VehicleData& d) { return d.wheelsFrictionPoints; }},
        {"suspension", [](const VehicleData& d) { return d.suspensionPoints; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::set<int> seen;
        for (const VehicleData* data : vehicles) {
            const int points = row.points(*data);
            EXPECT_GE(points, 1) << data->vehicleName;
            EXPECT_LE(points, 5) << data->vehicleName;
            seen.insert(points);
        }
        // Equality with the full set asks for each value from 1 to 5 somewhere in the catalogue.
        // Retuning the only vehicle with a given rating leaves a gap and fails here.
        EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5}));
    }
    ASSERT_FALSE(vehicles.empty());
    EXPECT_EQ(vehicles.front()->vehiclePrice, 0);
    // Starts at 1 to compare with the vehicle before it. The rise is strict, so equal prices fail,
    // and it makes the last vehicle the dearest, which is why the limits below look only at that
    // one.
    for (std::size_t i = 1; i < vehicles.size(); ++i)
        EXPECT_GT(vehicles[i]->vehiclePrice, vehicles[i - 1]->vehiclePrice) << vehicles[i]->vehicleName;
    EXPECT_GE(vehicles.back()->vehiclePrice, 8000);
    EXPECT_LE(vehicles.back()->vehiclePrice, 12000);
}

TEST_F(VehicleCatalogueContentTest, TheStarterCarriesTheLoadAndSoDoAtLeastTwoOthers) {
    ASSERT_FALSE(vehicles.empty());
    EXPECT_TRUE(vehicles.front()->isTransportable);
    // Skips the starter, which was checked just above, so the two carriers counted here come on
    // top of it.
    const auto carriers = std::count_if(vehicles.begin() + 1, vehicles.end(),
                                        [](const VehicleData* d) { return d->isTransportable; });
    EXPECT_GE(carriers, 2);
    EXPECT_TRUE(std::any_of(vehicles.begin(), vehicles.end(),
                            [](const VehicleData* d) { return d->vehicleName == "4x4"; }));
    for (const VehicleData* data : vehicles) {
        if (!data->isTransportable)
            continue;
        // The load sits above the body, clear of the chassis outline, within the vehicle's length.
        const VehicleBodyData& body = Body(*data);
        float left = 0.0f, right = 0.0f;
        for (const auto& part : body.chassisParts)
            for (glm::vec2 p : part) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        // The position is relative to the vehicle's origin, as the outline is. For example, x =
        // -0.7 passes for an outline from -1.2 to 1.2, while a point exactly on an end fails.
        EXPECT_GT(data->trackPosition.x, left) << data->vehicleName;
        EXPECT_LT(data->trackPosition.x, right) << data->vehicleName;
        EXPECT_GT(data->trackPosition.y, 0.0f) << data->vehicleName;
    }
}

// The spawn file sits beside the catalogue and refers to vehicles by number, so adding, removing
// or reordering vehicles there has to be matched here.
TEST_F(VehicleCatalogueContentTest, TheSpawnDataOffersEveryVehicleInIndexOrder) {
    const auto file = VehicleCatalogLoader::DefaultFile().parent_path() / "spawn.json";
    const Engine::JsonDocument document = Engine::JsonDocument::Load(file);
    ASSERT_TRUE(document.IsValid());
    ASSERT_TRUE(document.Root().contains("vehicles"));
    std::vector<int> listed;
    for (const auto& index : document.Root()["vehicles"]) listed.push_back(index.get<int>());
    std::vector<int> expected(vehicles.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
    // Comparing whole lists catches a gap, a repeat and a wrong order alike; eight vehicles need
    // exactly 0 to 7 in rising order.
    EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace Tamberlo::Testing
