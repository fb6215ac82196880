/*
 * Runs VehicleCatalogLoader over the shipped catalogue and over small JSON texts, then checks both
 * the returned result and what ended up in the AssetRegistry. A text is parsed into a
 * JsonDocument, Load turns that into a list of vehicles and a list of problems, and FindBody
 * fetches a loaded vehicle's body from the same registry. The error cases are made from one valid
 * catalogue by swapping a piece of its text, with the expected line number counted from that same
 * text. A registry takes one catalogue only, so the tests and the error cases create their own.
 */
#include "content/vehicles/VehicleCatalogLoader.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/vehicles/VehicleBodyData.h"
#include "engine/core/AssetRegistry.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {
namespace {

// Puts one problem on each line for a failure message; an empty list gives an empty string.
std::string AllProblems(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    return out;
}

// Limits the shipped numbers to ranges that the game is tuned for, so a data edit that leaves them
// fails here with the vehicle's name. The checks read the real catalogue, so a change to the data
// may need a matching change to these bounds.
TEST(VehicleCatalogLoaderTest, TheShippedCatalogueHoldsPlayableVehicles) {
    Engine::AssetRegistry registry;
    const auto result = VehicleCatalogLoader::Load(registry);
    // Fatal, because the lines below index into the vehicles, and a load with problems returns
    // none.
    ASSERT_TRUE(result.problems.empty()) << AllProblems(result.problems);
    ASSERT_GE(result.vehicles.size(), 3u);

    const VehicleData& starter = *result.vehicles[0];
    EXPECT_TRUE(starter.isTransportable);
    EXPECT_EQ(starter.vehiclePrice, 0);

    // Collects the names so that duplicates collapse; the size check after the loop then proves
    // that no two vehicles share one.
    std::set<std::string> names;
    for (std::size_t i = 0; i < result.vehicles.size(); ++i) {
        const VehicleData& v = *result.vehicles[i];
        names.insert(v.vehicleName);
        // Compares addresses, not contents: the asset name built from position i must lead to the
        // very object at position i in the result.
        EXPECT_EQ(registry.Get<VehicleData>(VehicleCatalogLoader::DataAssetName(static_cast<int>(i))), &v);
        EXPECT_GE(v.maxFrontSpeed, 1600.0f) << v.vehicleName;
        EXPECT_LE(v.maxFrontSpeed, 2200.0f) << v.vehicleName;
        EXPECT_GE(v.frequency, 3.0f) << v.vehicleName;
        EXPECT_LE(v.frequency, 6.0f) << v.vehicleName;
        EXPECT_GE(v.dampingRatio, 0.5f) << v.vehicleName;
        EXPECT_LE(v.dampingRatio, 0.8f) << v.vehicleName;
        EXPECT_LT(v.centerOfMass.y, 0.0f) << v.vehicleName;
        // Two ratings are stored fields and two come from getters, but the four share the scale of
        // 1 to 5.
        for (int points :
             {v.wheelsFrictionPoints, v.suspensionPoints, v.GetSpeedPoints(), v.GetEnginePoints()}) {
            EXPECT_GE(points, 1) << v.vehicleName;
            EXPECT_LE(points, 5) << v.vehicleName;
        }
        ASSERT_NE(v.wheelsMaterial, nullptr) << v.vehicleName;
        EXPECT_GT(v.wheelsMaterial->friction, 0.5f) << v.vehicleName;
        const VehicleBodyData* body = VehicleCatalogLoader::FindBody(registry, v);
        ASSERT_NE(body, nullptr) << v.vehicleName;
        EXPECT_FALSE(body->chassisParts.empty());
        // Forward is towards larger x, so the back wheel must have the smaller one. The loader
        // also rejects the reverse order, as the "wheel order" case below shows.
        EXPECT_LT(body->backWheel.position.x, body->frontWheel.position.x);
        // The centre of mass sits low, below the chassis' middle and above the axles.
        EXPECT_GT(v.centerOfMass.y, body->backWheel.position.y) << v.vehicleName;
    }
    EXPECT_EQ(names.size(), result.vehicles.size());
    EXPECT_EQ(names.count("4x4"), 1u);
}

// A one-vehicle catalogue; each case below breaks one thing in it.
const std::string kValid = R"({
  "materials": { "Rubber": { "friction": 1.0, "bounciness": 0.0 } },
  "vehicles": [
    {
      "vehicleName": "Cart",
      "maxFrontSpeed": 1700, "maxBackSpeed": 900, "boostForce": 30, "boostTankDecrementSpeed": 0.5,
      "maxMotorForce": 7, "acceleration": 0.8, "wheelsMaterial": "Rubber", "wheelsFrictionPoints": 2,
      "dampingRatio": 0.7, "frequency": 4, "suspensionPoints": 2, "centerOfMass": [0, -0.2],
      "rotationSpeed": 4, "upSideDownRotationMultiplier": 3, "checkIfFlyThreshold": 0.1,
      "centerOfMassLerpSpeed": 0.3, "isTransportable": true, "trackPosition": [-0.7, 0.4, 0],
      "criticalDamageForce": 900, "vehiclePrice": 0,
      "body": {
        "chassis": { "mass": 2.0, "parts": [ [[-1.2, -0.3], [1.2, -0.3], [1.2, 0.1], [-1.2, 0.1]] ] },
        "backWheel": { "position": [-0.8, -0.45], "anchor": [-0.8, -0.45], "radius": 0.38, "mass": 0.4 },
        "frontWheel": { "position": [0.8, -0.45], "anchor": [0.8, -0.45], "radius": 0.38, "mass": 0.4 },
        "driverPosition": [0.2, 0.3], "exhaustPosition": [-1.2, -0.2],
        "art": { "chassis": "a.svg", "wheel": "b.svg", "driver": "c.svg", "pixelsPerUnit": 100 }
      }
    }
  ]
})";

// Swaps the first occurrence only and returns a changed copy, leaving the caller's text alone. If
// the piece is not found, the test is marked as failed and the text comes back unchanged. The
// check is an EXPECT because gtest's ASSERT macros need a function that returns void.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// "cart.json:<line>:" of the first line holding needle.
std::string LineOf(const std::string& text, const std::string& needle) {
    // The line number is one plus the newlines before the match. In kValid the needle "    {"
    // first matches after three newlines, which gives "cart.json:4:". A needle that is absent
    // makes the loop run to the end of the text and gives its last line.
    const auto at = text.find(needle);
    int line = 1;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) line += text[i] == '\n' ? 1 : 0;
    return "cart.json:" + std::to_string(line) + ":";
}

// The name passed to Parse stands in for a file name and is what the problems start with. Most
// numbers in kValid differ from one another, so a value read into the wrong field tends to show.
TEST(VehicleCatalogLoaderTest, AValidCatalogueIsReadFieldByField) {
    Engine::AssetRegistry registry;
    const auto result =
        VehicleCatalogLoader::Load(registry, Engine::JsonDocument::Parse(kValid, "cart.json"));
    ASSERT_TRUE(result.problems.empty()) << AllProblems(result.problems);
    ASSERT_EQ(result.vehicles.size(), 1u);
    const VehicleData& v = *result.vehicles[0];
    EXPECT_EQ(v.vehicleName, "Cart");
    EXPECT_FLOAT_EQ(v.maxFrontSpeed, 1700.0f);
    EXPECT_FLOAT_EQ(v.boostTankDecrementSpeed, 0.5f);
    EXPECT_FLOAT_EQ(v.acceleration, 0.8f);
    EXPECT_EQ(v.suspensionPoints, 2);
    EXPECT_EQ(v.trackPosition, glm::vec3(-0.7f, 0.4f, 0.0f));
    EXPECT_FLOAT_EQ(v.criticalDamageForce, 900.0f);
    // The catalogue names its material as text; the loader must resolve that name to the
    // registered asset itself, so the pointers have to be equal.
    EXPECT_EQ(v.wheelsMaterial,
              registry.Get<Engine::PhysicsMaterial2D>(VehicleCatalogLoader::MaterialAssetName("Rubber")));
    // Loading fills in data only. The prefab stays null until VehicleTemplates::Register sets it.
    EXPECT_EQ(v.vehiclePrefab, nullptr);
    const VehicleBodyData* body = VehicleCatalogLoader::FindBody(registry, v);
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->chassisParts.size(), 1u);
    EXPECT_EQ(body->chassisParts[0].size(), 4u);
    EXPECT_FLOAT_EQ(body->frontWheel.radius, 0.38f);
    EXPECT_EQ(body->exhaustPosition, glm::vec2(-1.2f, -0.2f));
    EXPECT_EQ(body->wheelArt, "b.svg");
    EXPECT_FALSE(body->loadBed.has_value()) << "a vehicle without a bed has none";
}

// Anchor for adding a load bed. The bed is spliced in right behind this text on the same line, so
// a problem in it is expected on the line of "exhaustPosition".
const std::string kBed = "\"exhaustPosition\": [-1.2, -0.2],";

TEST(VehicleCatalogLoaderTest, AnOpenLoadBedIsRead) {
    Engine::AssetRegistry registry;
    const std::string text =
        Replace(kValid, kBed, kBed + " \"loadBed\": { \"position\": [-0.7, 0.35], \"boxSize\": 0.4, \"slide\": 0.25 },");
    const auto result = VehicleCatalogLoader::Load(registry, Engine::JsonDocument::Parse(text, "cart.json"));
    ASSERT_TRUE(result.problems.empty()) << AllProblems(result.problems);
    const VehicleBodyData* body = VehicleCatalogLoader::FindBody(registry, *result.vehicles.at(0));
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->loadBed.has_value());
    EXPECT_EQ(body->loadBed->position, glm::vec2(-0.7f, 0.35f));
    EXPECT_FLOAT_EQ(body->loadBed->boxSize, 0.4f);
    EXPECT_FLOAT_EQ(body->loadBed->slide, 0.25f);
}

// Loading is all or nothing: one bad value must leave both the vehicle list and the registry
// empty, including the material that was valid.
TEST(VehicleCatalogLoaderTest, ProblemsNameTheirPlaceAndNothingIsRegistered) {
    struct Case {
        const char* what;
        std::string text;
        std::string at;  // where the problem is reported
        const char* message;
    };
    // Builds a catalogue with the same cart twice. The copied piece runs from the first "    {" to
    // the last "    }", and the 5 adds the length of that closing piece so the brace is included.
    // It goes in before the closing bracket of the list, behind a comma.
    const std::string twoCarts = Replace(
        kValid, "  ]\n}",
        "  , " + kValid.substr(kValid.find("    {"), kValid.rfind("    }") - kValid.find("    {") + 5) +
            "]\n}");
    // The single-piece edits keep the number of lines, so places counted in kValid also hold for
    // the changed text. A missing field is reported where its object opens, as it has no line of
    // its own. In the concave case the corner (0, -0.2) lies below the straight line from (1.2,
    // -0.3) to (-1.2, 0.1), which passes x = 0 at y = -0.1, and so dents the outline. The wheel
    // order case moves the front wheel to -0.9, left of the back wheel at -0.8.
    const Case cases[] = {
        {"rating", Replace(kValid, "\"wheelsFrictionPoints\": 2", "\"wheelsFrictionPoints\": 9"),
         LineOf(kValid, "wheelsFrictionPoints"), "out of range"},
        {"unknown field", Replace(kValid, "\"vehiclePrice\": 0,", "\"vehiclePrice\": 0, \"speed\": 3,"),
         LineOf(kValid, "vehiclePrice"), "unknown field \"speed\""},
        {"missing field", Replace(kValid, "\"maxFrontSpeed\": 1700, ", ""), LineOf(kValid, "    {"),
         "missing field \"maxFrontSpeed\""},
        {"material", Replace(kValid, "\"wheelsMaterial\": \"Rubber\"", "\"wheelsMaterial\": \"Ice\""),
         LineOf(kValid, "wheelsMaterial"), "unknown wheels material \"Ice\""},
        {"concave", Replace(kValid, "[1.2, 0.1], [-1.2, 0.1]", "[0.0, -0.2], [-1.2, 0.1]"),
         LineOf(kValid, "\"parts\""), "must be convex"},
        {"radius",
         Replace(kValid, "\"radius\": 0.38, \"mass\": 0.4 },\n        \"frontWheel\"",
                 "\"radius\": -1, \"mass\": 0.4 },\n        \"frontWheel\""),
         LineOf(kValid, "backWheel"), "must be above 0"},
        {"wheel order", Replace(kValid, "\"position\": [0.8, -0.45]", "\"position\": [-0.9, -0.45]"),
         LineOf(kValid, "frontWheel"), "front wheel must sit to the right"},
        {"duplicate", twoCarts, "cart.json:", "used twice"},
        {"no vehicles", Replace(kValid, "\"vehicles\": [", "\"vehicles\": [], \"unused\": ["),
         LineOf(kValid, "\"vehicles\""), "at least one vehicle"},
        {"bed box size", Replace(kValid, kBed, kBed + " \"loadBed\": { \"position\": [0, 0.3], \"boxSize\": 0, \"slide\": 0.2 },"),
         LineOf(kValid, "exhaustPosition"), "\"boxSize\" must be above 0"},
        {"bed slide", Replace(kValid, kBed, kBed + " \"loadBed\": { \"position\": [0, 0.3], \"boxSize\": 0.4, \"slide\": -1 },"),
         LineOf(kValid, "exhaustPosition"), "\"slide\" must not be negative"},
        {"bed without a position", Replace(kValid, kBed, kBed + " \"loadBed\": { \"boxSize\": 0.4, \"slide\": 0.2 },"),
         LineOf(kValid, "exhaustPosition"), "missing field \"position\""},
        {"bed that is no object", Replace(kValid, kBed, kBed + " \"loadBed\": true,"),
         LineOf(kValid, "exhaustPosition"), "loadBed"},
        {"syntax", Replace(kValid, "\"maxBackSpeed\": 900,", "\"maxBackSpeed\": 900,,"),
         LineOf(kValid, "maxBackSpeed"), ""},
    };
    for (const Case& c : cases) {
        // A fresh registry for each case keeps the count below at zero unless this very load
        // registers something.
        Engine::AssetRegistry registry;
        const auto result =
            VehicleCatalogLoader::Load(registry, Engine::JsonDocument::Parse(c.text, "cart.json"));
        ASSERT_FALSE(result.problems.empty()) << c.what;
        bool found = false;
        // One problem has to match in both place and message. Further problems are allowed, since
        // a single edit may cause more than one.
        for (const auto& p : result.problems)
            found = found || (p.rfind(c.at, 0) == 0 && p.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << c.what << ": expected at " << c.at << " \"" << c.message << "\" in\n"
                           << AllProblems(result.problems);
        EXPECT_TRUE(result.vehicles.empty()) << c.what;
        EXPECT_EQ(registry.count(), 0) << c.what;
    }
}

// The second text is the same valid one, so only the contents of the registry can cause the
// refusal. The refusal must come before anything is added or replaced, because the pointers from
// the first load are still in use.
TEST(VehicleCatalogLoaderTest, ASecondLoadIntoTheSameRegistryIsRefusedAndKeepsTheFirst) {
    Engine::AssetRegistry registry;
    const auto first = VehicleCatalogLoader::Load(registry, Engine::JsonDocument::Parse(kValid, "cart.json"));
    ASSERT_EQ(first.vehicles.size(), 1u);
    // Taken between the two loads; an equal count afterwards shows that the second one added
    // nothing.
    const int assets = registry.count();
    const auto second =
        VehicleCatalogLoader::Load(registry, Engine::JsonDocument::Parse(kValid, "cart.json"));
    EXPECT_TRUE(second.vehicles.empty());
    ASSERT_EQ(second.problems.size(), 1u);
    EXPECT_NE(second.problems[0].find("already holds"), std::string::npos) << second.problems[0];
    EXPECT_EQ(registry.count(), assets);
    EXPECT_EQ(registry.Get<VehicleData>(VehicleCatalogLoader::DataAssetName(0)), first.vehicles[0]);
    EXPECT_EQ(first.vehicles[0]->vehicleName, "Cart");
}

// A file that cannot be read must end as a problem in the result, with the path in its text so the
// reader knows which file was meant.
TEST(VehicleCatalogLoaderTest, AMissingFileIsReported) {
    Engine::AssetRegistry registry;
    const auto result =
        VehicleCatalogLoader::Load(registry, std::filesystem::path("/nonexistent/vehicles.json"));
    ASSERT_FALSE(result.problems.empty());
    EXPECT_NE(result.problems[0].find("/nonexistent/vehicles.json"), std::string::npos) << result.problems[0];
    EXPECT_TRUE(result.vehicles.empty());
}

}  // namespace
}  // namespace Tamberlo
