// Delivery levels played headless through the real game scene: the spawner puts the pig template on the
// vehicle when play starts.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/cargo/CargoTemplates.h"
#include "content/cargo/FixtureLevelRun.h"
#include "core/GameSettings.h"
#include "engine/physics/Rigidbody2D.h"
#include "vehicle/cargo/CargoMountController.h"
#include "vehicle/cargo/TransportableController.h"

namespace Tamberlo::Testing {
namespace {

// Start, a flat, a hill up and one down, bumps and the finish.
const std::string kDeliveryLevel =
    R"({"levelNum": 3, "vehicleStartPosition": [2.0, 1.5, 0.0], "tasks": [{"taskType": "TASK_SECURE_DELIVERY"}], )"
    R"("tileChain": [{"tileOrder": 0, "tileName": "E02_L01_Start"}, {"tileOrder": 1, "tileName": "E02_L01_Flat01"}, )"
    R"({"tileOrder": 2, "tileName": "E02_L01_Rise01"}, {"tileOrder": 3, "tileName": "E02_L01_Drop01"}, )"
    R"({"tileOrder": 4, "tileName": "E02_L01_Dunes01"}, {"tileOrder": 5, "tileName": "E02_L01_Finish"}]})";

// Null both when there is no vehicle and when the vehicle carries nothing.
TransportableController* CarriedLoad(FixtureLevelRun& run) {
    VehicleController* vehicle = run.Vehicle();
    return vehicle ? vehicle->GetComponentInChildren<TransportableController>() : nullptr;
}

// Turns an angle of 0 to 360 into a signed one, so a slight lean to either side stays small: 350
// becomes -10, while 30 stays 30.
float Tilt(const VehicleController& vehicle) {
    const float a = vehicle.transform().angleZ();
    return a > 180.0f ? a - 360.0f : a;
}

// Drives as a careful player would: throttle up to a modest speed, off when the vehicle tips.
void DriveWithCare(FixtureLevelRun& run, float topSpeed) {
    // The vehicle must already be loaded, since the pointer is not checked.
    VehicleController& vehicle = *run.Vehicle();
    bool pressed = false;
    // Ends as soon as play does, or after 60 * 90 = 5400 frames, so a stuck vehicle cannot hang
    // the test.
    for (int frame = 0; frame < 60 * 90 && GameController::GameStateValue() == GameState::STATE_PLAY; ++frame) {
        const bool want = vehicle.velocity.x < topSpeed && std::abs(Tilt(vehicle)) < 25.0f;
        // Sends an event only when the wish changes, not on every frame.
        if (want != pressed) {
            run.Press(VehicleButtonType::FRONT, want);
            pressed = want;
        }
        run.Step();
    }
    // Lets go of the button if the loop ended with it held.
    if (pressed) run.Press(VehicleButtonType::FRONT, false);
}

// Plays the same level once for each vehicle marked as transportable.
TEST(DeliveryLevelTest, EveryTransportableVehicleCarriesThePigToTheFinishWhenDrivenWithCare) {
    FixtureLevelRun run("E02", {kDeliveryLevel});
    run.Start();
    const auto* spawn = run.runtime().assets().Get<SpawnData>(SpawnData::kAssetName);
    ASSERT_NE(spawn, nullptr);
    int carriers = 0;
    for (std::size_t i = 0; i < spawn->vehicles.size(); ++i) {
        const VehicleData* data = spawn->vehicles[i];
        if (!data || !data->isTransportable) continue;
        ++carriers;
        SCOPED_TRACE(data->vehicleName);
        // Has to come before Load, which puts the chosen vehicle into the scene; the check after
        // it confirms the choice.
        GameSettings::SetVehicleTransportableIndex(static_cast<int>(i));
        run.Load(GameEpisode::E02, 3);
        ASSERT_EQ(run.Vehicle()->vehicleData, data);
        EXPECT_EQ(CarriedLoad(run), nullptr) << "the load comes with play";
        run.Play();
        TransportableController* pig = CarriedLoad(run);
        ASSERT_NE(pig, nullptr);
        run.Step(5);
        const auto* mount = pig->GetComponent<CargoMountController>();
        ASSERT_NE(mount, nullptr);
        EXPECT_EQ(mount->carrier(), run.Vehicle()->rb);

        DriveWithCare(run, 6.0f);
        // Compares the whole list, so a second report would fail as well.
        EXPECT_EQ(run.endReports, std::vector<GameEndedStatus>{GameEndedStatus::PASSED});
        EXPECT_FALSE(pig->_reported);
        EXPECT_TRUE(pig->deliveryItem->activeSelf());
        // Still riding where the spawner put it.
        const glm::vec3 seat = run.Vehicle()->transform().TransformPoint(data->trackPosition);
        EXPECT_NEAR(pig->transform().position().x, seat.x, 0.1f);
        EXPECT_NEAR(pig->transform().position().y, seat.y, 0.1f);
    }
    // Without this the test would pass with no vehicle tried at all.
    EXPECT_GT(carriers, 0);
}

// Turns the vehicle over by hand and expects the pig to be damaged and a single failure report.
TEST(DeliveryLevelTest, ARoofLandingPutsThePigOnTheGroundAndFailsTheLevelOnce) {
    FixtureLevelRun run("E02", {kDeliveryLevel});
    run.Start();
    // Set up before Load and Play so that the sound made at the start of play is counted.
    SoundLog sounds([&run] { return run.Now(); });
    run.Load(GameEpisode::E02, 3);
    run.Play();
    EXPECT_EQ(sounds.Count(TransportableController::kOinkSound), 1) << "the pig greets the start of play";
    TransportableController* pig = CarriedLoad(run);
    ASSERT_NE(pig, nullptr);
    run.Step(30);
    EXPECT_TRUE(run.endReports.empty()) << "standing on its wheels, the pig is safe";

    VehicleController& vehicle = *run.Vehicle();
    // Lifted by 2.5 first to make room for the turn, then stopped, so it simply falls on its roof.
    vehicle.transform().SetPosition(vehicle.transform().position() + glm::vec3(0.0f, 2.5f, 0.0f));
    vehicle.transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
    vehicle.rb->SetVelocity({0.0f, 0.0f});
    ASSERT_TRUE(run.StepUntil([] { return GameController::GameStateValue() == GameState::STATE_ENDED; }, 180));
    EXPECT_EQ(run.endReports, std::vector<GameEndedStatus>{GameEndedStatus::FAILED_UNDELIVERED});
    EXPECT_TRUE(pig->_reported);
    EXPECT_FALSE(pig->deliveryItem->activeSelf());
    EXPECT_TRUE(pig->deliveryItemDamaged->activeSelf());
    // Runs on after the end, while the vehicle still lies on its roof, to show that no second
    // report follows.
    run.Step(120);
    EXPECT_EQ(run.endReports.size(), 1u);
}

}  // namespace
}  // namespace Tamberlo::Testing
