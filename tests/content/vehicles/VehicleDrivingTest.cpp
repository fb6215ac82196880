/*
 * Drives and drops the shipped vehicles in a stepped physics scene and checks how far they get,
 * how much they tilt and whether they survive. The fixture loads the catalogue, registers the
 * templates with its own channels and puts the game into play. A test then builds its ground,
 * places one vehicle at a time, lets it settle and holds the front pedal through the steering
 * channel. The limits apply to the whole catalogue, so tuning one vehicle can fail a test by name.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/vehicles/VehicleBodyData.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "content/vehicles/VehicleTemplates.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "support/TestRuntime.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleDamageReporter.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo::Testing {
namespace {

// The shipped vehicles, driven under real physics in the game scene during play.
class VehicleDrivingTest : public ::testing::Test {
protected:
    TestRuntime t;
    // Register gets these same channels, so an event raised here reaches the vehicles placed by
    // the tests.
    GameChannels channels;
    std::vector<VehicleData*> vehicles;

    void SetUp() override {
        t.LoadScene("GameScene", [](Engine::Scene&) {});
        channels = GameChannels::CreateIn(t.runtime().assets());
        auto catalogue = VehicleCatalogLoader::Load(t.runtime().assets());
        ASSERT_TRUE(catalogue.problems.empty());
        vehicles = catalogue.vehicles;
        VehicleTemplates::Register(t.runtime(), channels, vehicles);
        GameController::SetGameStateValue(GameState::STATE_PLAY);
    }
    // The game state is set through a static function and outlives the fixture, so it is put back
    // for the next test. gtest runs this even when SetUp stops early.
    void TearDown() override { GameController::SetGameStateValue(GameState::STATE_UNKNOWN); }

    void Ground(const std::vector<glm::vec2>& points) {
        Engine::GameObject& go = t.CreateObject("Ground");
        go.SetTag("Ground");
        go.SetLayer(Engine::LayerMask::Layer01);
        go.AddComponent<Engine::EdgeCollider2D>().SetPoints(points);
    }
    /// Rolling hills y = amplitude (1 - cos(2 pi x / wavelength)) from x0 to x1.
    void Hills(float amplitude, float wavelength, float x0, float x1) {
        std::vector<glm::vec2> points;
        // The height runs from 0 to twice the amplitude: with 1.5 and a wavelength of 30 it is 0
        // at x = 0 and 3 at x = 15. Vehicles placed at x = 0 therefore start in a valley. The step
        // of 0.5 is exact in binary, so x does not drift.
        for (float x = x0; x <= x1; x += 0.5f)
            points.push_back({x, amplitude * (1.0f - std::cos(6.2831853f * x / wavelength))});
        Ground(points);
    }
    /// Height of the vehicle's origin above the ground when its wheels just touch it.
    float RideHeight(const VehicleData& data) {
        const VehicleBodyData& body = *VehicleCatalogLoader::FindBody(t.runtime().assets(), data);
        // A wheel's lowest point is its centre minus its radius, and the lower of the two wheels
        // counts. A centre at -0.45 with a radius of 0.38 gives -0.83, so the origin rides 0.83
        // above the ground.
        return -std::min(body.backWheel.position.y - body.backWheel.radius,
                         body.frontWheel.position.y - body.frontWheel.radius);
    }
    VehicleController& Place(const VehicleData& data, glm::vec2 at, float degrees = 0.0f) {
        Engine::GameObject& go = t.runtime().Instantiate(*data.vehiclePrefab);
        go.transform().SetPosition({at, 0.0f});
        go.transform().SetEulerAngles({0.0f, 0.0f, degrees});
        return *go.GetComponent<VehicleController>();
    }
    static float Tilt(const VehicleController& v) {
        const float a = v.transform().angleZ();
        // Folds the angle to the shorter way round, so a lean of 350 degrees counts as 10 and both
        // directions compare against one limit.
        return a > 180.0f ? 360.0f - a : a;
    }
    /// Holds the front pedal for seconds; returns the largest tilt seen, degrees. With liftInAir the
    /// pedal is let go while both wheels are off the ground, as a player does over a crest: a held
    /// pedal turns the chassis in the air, which is what flips are made of.
    float DriveFor(VehicleController& v, float seconds, bool liftInAir = false) {
        bool held = false;
        float worst = 0.0f;
        // Counts 60 steps to the second, so 8 seconds make 480 steps.
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            // Reads the wheel flags left by the previous step. One wheel on the ground is enough
            // to keep the pedal down; without liftInAir the pedal is held throughout.
            const bool hold = !(liftInAir && v.frontWheelOnAir && v.backWheelOnAir);
            // Raises an event only on a change, as a real button does, and not once per frame.
            if (hold != held) {
                channels.vehicleSteering->RaiseEvent(VehicleButtonType::FRONT, hold);
                held = hold;
            }
            t.Step();
            worst = std::max(worst, Tilt(v));
        }
        // Lets go of a pedal that is still down, so the shared channel does not end the drive with
        // a press that has no release.
        if (held)
            channels.vehicleSteering->RaiseEvent(VehicleButtonType::FRONT, false);
        return worst;
    }
};

TEST_F(VehicleDrivingTest, EveryVehicleDrivesRightAndStaysUprightOverABump) {
    // The bump rises 0.3 over 1.5 units, about 11 degrees, and ends at x = 33. Passing x = 50
    // therefore proves that the vehicle got over it.
    Ground({{-20.0f, 0.0f}, {30.0f, 0.0f}, {31.5f, 0.3f}, {33.0f, 0.0f}, {400.0f, 0.0f}});
    for (VehicleData* data : vehicles) {
        VehicleController& v = Place(*data, {0.0f, RideHeight(*data) + 0.1f});
        // The vehicle starts 0.1 above the ground; this second lets it drop and the suspension
        // settle before the drive.
        t.StepSeconds(1.0f);
        v.InitGameParameters();
        const float worst = DriveFor(v, 8.0f);
        EXPECT_GT(v.transform().position().x, 50.0f) << data->vehicleName;
        EXPECT_LT(worst, 30.0f) << data->vehicleName;
        EXPECT_GT(v.velocity.x, 5.0f) << data->vehicleName;
        // Removed before the next one is placed, because they share one scene and one steering
        // channel.
        t.runtime().DestroyImmediate(v.gameObject());
    }
}

TEST_F(VehicleDrivingTest, EveryVehicleCrossesRollingHillsAtFullThrottleLiftingInTheAir) {
    // The ground reaches x = 600, well beyond the 150 asked for, which is five full waves of 30.
    Hills(1.5f, 30.0f, -20.0f, 600.0f);
    for (VehicleData* data : vehicles) {
        VehicleController& v = Place(*data, {0.0f, RideHeight(*data) + 0.1f});
        t.StepSeconds(1.0f);
        v.InitGameParameters();
        const float worst = DriveFor(v, 20.0f, true);
        EXPECT_GT(v.transform().position().x, 150.0f) << data->vehicleName;
        EXPECT_LT(worst, 70.0f) << data->vehicleName;
        t.runtime().DestroyImmediate(v.gameObject());
    }
}

TEST_F(VehicleDrivingTest, EveryVehicleClimbsAThirtyDegreeSlope) {
    const float rise = 10.0f;
    // A rise of 10 at 30 degrees needs a run of about 17.32, so the slope ends near x = 37.32 and
    // the vehicle must pass about 42.32, well onto the flat top.
    const float run = rise / std::tan(30.0f * 3.14159265f / 180.0f);
    Ground({{-20.0f, 0.0f}, {20.0f, 0.0f}, {20.0f + run, rise}, {200.0f, rise}});
    for (VehicleData* data : vehicles) {
        VehicleController& v = Place(*data, {0.0f, RideHeight(*data) + 0.1f});
        t.StepSeconds(1.0f);
        DriveFor(v, 10.0f);
        EXPECT_GT(v.transform().position().x, 20.0f + run + 5.0f) << data->vehicleName;
        EXPECT_GT(v.transform().position().y, rise) << data->vehicleName;
        t.runtime().DestroyImmediate(v.gameObject());
    }
}

TEST_F(VehicleDrivingTest, AHardCrashDestroysAVehicleAndAnOrdinaryLandingDoesNot) {
    struct Drop {
        const char* what;
        float height;
        float degrees;
        bool destroyed;
    } drops[] = {{"wheels-down landing from 3 m", 3.0f, 0.0f, false},
                 {"roof landing from 8 m", 8.0f, 180.0f, true}};
    Engine::GameObject& hazard = t.CreateObject("Hazard");
    hazard.SetTag("Ground");
    hazard.transform().SetPosition({0.0f, -0.5f, 0.0f});
    // The box is 1 high and centred at y = -0.5, which puts its upper face at y = 0, the level
    // that the drop heights are measured from.
    hazard.AddComponent<Engine::BoxCollider2D>().SetSize({100.0f, 1.0f});
    // The reporter must use the channel the vehicles were registered with, or the crash would not
    // reach them.
    hazard.AddComponent<VehicleDamageReporter>()._vehicleDamageChannel = channels.vehicleDamage;
    for (VehicleData* data : vehicles) {
        for (const Drop& d : drops) {
            // A new vehicle for each drop, so damage from the landing cannot carry over into the
            // crash. Adding the ride height makes the drop height the clearance under the wheels
            // when the vehicle is upright.
            VehicleController& v = Place(*data, {0.0f, d.height + RideHeight(*data)}, d.degrees);
            t.StepSeconds(3.0f);
            EXPECT_EQ(v.IsDestroyed(), d.destroyed) << data->vehicleName << ", " << d.what;
            t.runtime().DestroyImmediate(v.gameObject());
        }
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
