// Police chases played headless through the real game scene, the police and zone templates placed by
// the level's tiles as custom objects.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/cargo/FixtureLevelRun.h"
#include "content/police/PoliceTemplates.h"
#include "core/GameSettings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "vehicle/police/EnemyVehicleColliderController.h"
#include "vehicle/police/EnemyVehicleController.h"
#include "vehicle/police/PoliceChaseOnCollisionController.h"

namespace Tamberlo::Testing {
namespace {

// The vehicle starts at x = 2 on the second tile (centred on x = 0, flat from x = -16 to 16), 6 m
// before the chase zone at x = 8. The route grows from that tile as the camera nears an edge, so the
// first tile may never be built: a police car parked behind the vehicle stands on the second tile.
struct Placement {
    int tile;
    float localX;
};

std::string ChaseLevel(int levelNum, const std::string& code, const char* police, Placement at) {
    // A long flat stretch of each episode's own tiles.
    const std::string flat = code == "E03" || code == "E04" ? "Boulevard01" : "Flat02";
    const std::string policeObject = std::string(R"({"prefabName": ")") + police +
                                     R"(", "customLocalPosition": [)" + std::to_string(at.localX) + ", 0.8, 0]}";
    const std::string zone = R"({"prefabName": "PoliceChaseZone", "customLocalPosition": [8.0, 0, 0]})";
    auto tile = [&](int order, const std::string& name) {
        std::string objects;
        if (at.tile == order) objects += policeObject;
        if (order == 1) objects += (objects.empty() ? "" : ", ") + zone;
        return R"({"tileOrder": )" + std::to_string(order) + R"(, "tileName": ")" + code + "_L01_" + name +
               R"(", "customObjects": [)" + objects + "]}";
    };
    return R"({"levelNum": )" + std::to_string(levelNum) +
           R"(, "vehicleStartPosition": [2.0, 1.5, 0.0], "tasks": [{"taskType": "TASK_POLICE_CHASE"}], )"
           R"("tileChain": [)" +
           tile(0, "Start") + ", " + tile(1, flat) + ", " + tile(2, flat) + ", " + tile(3, flat) +
           ", " + tile(4, "Finish") + "]}";
}

constexpr Placement kBehind{1, -14.0f};  // x = -14, 16 m behind the vehicle
constexpr Placement kAhead{1, 16.0f};  // x = 16, 8 m past the zone

// Drives into the zone and lets go of the pedal once the chase has started.
void DriveIntoTheZone(FixtureLevelRun& run, const EnemyVehicleController& police) {
    run.Press(VehicleButtonType::FRONT, true);
    EXPECT_TRUE(run.StepUntil([&] { return police._chasing; }, 600)) << "the zone never started the chase";
    run.Press(VehicleButtonType::FRONT, false);
}

struct Police {
    EnemyVehicleController* vehicle = nullptr;
    EnemyVehicleColliderController* detector = nullptr;
};

Police FindPolice(FixtureLevelRun& run) {
    Police p;
    const auto vehicles = run.All<EnemyVehicleController>();
    const auto detectors = run.All<EnemyVehicleColliderController>();
    EXPECT_EQ(vehicles.size(), 1u);
    EXPECT_EQ(detectors.size(), 1u);
    if (!vehicles.empty()) p.vehicle = vehicles.front();
    if (!detectors.empty()) p.detector = detectors.front();
    return p;
}

bool MotorsOn(const EnemyVehicleController& police) {
    for (const Engine::WheelJoint2D* wheel : police._wheels)
        if (!wheel->useMotor() || wheel->maxMotorTorque() != EnemyVehicleController::kChaseMotorTorque)
            return false;
    return !police._wheels.empty();
}

TEST(PoliceChaseLevelTest, DetectorTurnsSolidAfterItsDelayThenBustsOnce) {
    struct Case {
        const char* episode;
        GameEpisode value;
        const char* police;
        float solidDelay;
    } cases[] = {{"E03", GameEpisode::E03, "PoliceE03", EnemyVehicleColliderController::kSolidDelayE03},
                 {"E01", GameEpisode::E01, "Police", EnemyVehicleColliderController::kSolidDelay}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.police);
        FixtureLevelRun run(c.episode, {ChaseLevel(3, c.episode, c.police, kBehind)});
        run.Start();
        SoundLog sounds([&run] { return run.Now(); });
        run.Load(c.value, 3);
        const Police police = FindPolice(run);
        ASSERT_NE(police.detector, nullptr);
        EXPECT_FALSE(police.vehicle->_chasing) << "parked until the zone is entered";
        EXPECT_FALSE(MotorsOn(*police.vehicle));
        EXPECT_FALSE(police.vehicle->_ijo->activeSelf());
        run.Play();
        run.Step(30);
        EXPECT_FALSE(police.vehicle->_chasing) << "still parked while the vehicle stands before the zone";

        DriveIntoTheZone(run, *police.vehicle);
        // The zone started the chase; the detector is still an unused trigger.
        ASSERT_TRUE(police.vehicle->_chasing);
        EXPECT_TRUE(MotorsOn(*police.vehicle));
        EXPECT_TRUE(police.vehicle->_ijo->activeSelf());
        {
            // The lights flash while on: their glow is wide and narrow in turn.
            float widest = 0.0f;
            float narrowest = 10.0f;
            for (int i = 0; i < 30; ++i) {
                run.Step(1);
                const float scale = police.vehicle->_ijo->transform().localScale().x;
                widest = std::max(widest, scale);
                narrowest = std::min(narrowest, scale);
            }
            EXPECT_FLOAT_EQ(widest, 1.0f);
            EXPECT_LT(narrowest, 0.8f);
        }
        EXPECT_EQ(sounds.Count(EnemyVehicleController::kSirenSound), 1);
        EXPECT_FALSE(police.detector->chasing);
        EXPECT_TRUE(police.detector->_enemyCollider->isTrigger());

        ASSERT_TRUE(run.StepUntil([&] { return police.detector->chasing; }, 600)) << "the police never caught up";
        const double entered = run.Now();
        if (std::string(c.episode) == "E03") {
            const glm::vec2 offset = police.detector->_enemyCollider->offset();
            EXPECT_FLOAT_EQ(offset.x, EnemyVehicleColliderController::kOffsetE03.x);
            EXPECT_FLOAT_EQ(offset.y, EnemyVehicleColliderController::kOffsetE03.y);
        }
        ASSERT_TRUE(run.StepUntil([&] { return !police.detector->_enemyCollider->isTrigger(); }, 600));
        EXPECT_NEAR(run.Now() - entered, c.solidDelay, 0.05);
        // Touching all along, but a trigger cannot bust.
        EXPECT_TRUE(run.endReports.empty());
        EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);

        ASSERT_TRUE(run.StepUntil([] { return GameController::GameStateValue() == GameState::STATE_ENDED; }, 180))
            << "no bust by the solid detector";
        EXPECT_EQ(run.endReports, std::vector<GameEndedStatus>{GameEndedStatus::FAILED_VEHICLE_BUSTED});
        EXPECT_TRUE(police.detector->busted);
        EXPECT_TRUE(police.vehicle->busted);
        EXPECT_TRUE(police.vehicle->_engineStopped);
        EXPECT_FALSE(police.vehicle->_wheels[0]->useMotor());
        EXPECT_EQ(sounds.Count(EnemyVehicleController::kSirenSound), 2);

        // Further touches and calls change nothing.
        police.vehicle->StopChasing();
        run.Step(120);
        EXPECT_EQ(run.endReports.size(), 1u);
        EXPECT_EQ(sounds.Count(EnemyVehicleController::kSirenSound), 2);
    }
}

TEST(PoliceChaseLevelTest, PoliceGivesUpOnlyWhenAheadAfterTheGrace) {
    FixtureLevelRun run("E01", {ChaseLevel(1, "E01", "Police", kAhead), ChaseLevel(2, "E01", "Police", kBehind)});
    run.Start();

    // Ahead of a vehicle that stands still: it drives on through the grace, then stops for good.
    run.Load(GameEpisode::E01, 1);
    Police police = FindPolice(run);
    run.Play();
    DriveIntoTheZone(run, *police.vehicle);
    ASSERT_TRUE(run.StepUntil([&] { return police.vehicle->graceTime > 4.9f; }, 600));
    EXPECT_GT(police.vehicle->transform().position().x, run.Vehicle()->transform().position().x);
    EXPECT_FALSE(police.vehicle->_engineStopped);
    EXPECT_TRUE(MotorsOn(*police.vehicle));
    ASSERT_TRUE(run.StepUntil([&] { return police.vehicle->_engineStopped; }, 60));
    EXPECT_GE(police.vehicle->graceTime, EnemyVehicleController::kGraceSeconds);
    EXPECT_LT(police.vehicle->graceTime, EnemyVehicleController::kGraceSeconds + 0.05f);
    for (const Engine::WheelJoint2D* wheel : police.vehicle->_wheels) {
        EXPECT_FALSE(wheel->useMotor());
        EXPECT_EQ(wheel->motorSpeed(), 0.0f);
        EXPECT_EQ(wheel->maxMotorTorque(), 0.0f);
    }
    EXPECT_TRUE(run.endReports.empty());
    EXPECT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);

    // Behind a vehicle that drives away faster: still chasing well after the grace.
    run.Load(GameEpisode::E01, 2);
    police = FindPolice(run);
    run.Play();
    run.Press(VehicleButtonType::FRONT, true);
    ASSERT_TRUE(run.StepUntil([&] { return police.vehicle->_chasing; }, 600));
    ASSERT_TRUE(run.StepUntil([&] { return police.vehicle->graceTime > 6.5f; }, 900));
    EXPECT_LT(police.vehicle->transform().position().x, run.Vehicle()->transform().position().x);
    EXPECT_FALSE(police.vehicle->_engineStopped);
    EXPECT_TRUE(MotorsOn(*police.vehicle));
    run.Press(VehicleButtonType::FRONT, false);

    // The end of the level stops it too.
    GameController::Instance->GameEnded(GameEndedStatus::FAILED);
    EXPECT_TRUE(police.vehicle->_engineStopped);
    EXPECT_FALSE(MotorsOn(*police.vehicle));
}

TEST(PoliceChaseLevelTest, ChaseSpeedFollowsTheEpisodeAndTheFourByFour) {
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    for (const char* code : {"E01", "E02", "E03", "E04"})
        files.push_back({code, {ChaseLevel(1, code, "Police", kBehind)}});
    FixtureLevelRun run(files);
    run.Start();
    struct Case {
        GameEpisode episode;
        const char* vehicle;
        float front;  // the vehicle's maxFrontSpeed
        float expected;
    } cases[] = {
        {GameEpisode::E01, "Pickup", 1650.0f, -PoliceTemplates::kAuthoredChaseSpeed},
        {GameEpisode::E02, "Pickup", 1650.0f, -PoliceTemplates::kAuthoredChaseSpeed},
        {GameEpisode::E01, "4x4", 1800.0f, -PoliceTemplates::kAuthoredChaseSpeed * 1.35f},
        {GameEpisode::E03, "Pickup", 1650.0f, -(1650.0f + 1650.0f / 7.0f)},
        {GameEpisode::E03, "4x4", 1800.0f, -(1800.0f + 1800.0f / 7.0f) * 1.35f},
        {GameEpisode::E04, "Pickup", 1650.0f, -1650.0f * 1.25f},
        {GameEpisode::E04, "4x4", 1800.0f, -1800.0f * 1.25f * 1.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.episode)) + " " + c.vehicle);
        GameSettings::SetVehicleIndex(run.VehicleIndex(c.vehicle));
        run.Load(c.episode, 1);
        ASSERT_NE(run.Vehicle(), nullptr);
        ASSERT_EQ(run.Vehicle()->vehicleData->vehicleName, c.vehicle);
        ASSERT_FLOAT_EQ(run.Vehicle()->maxFrontSpeed, c.front);
        const Police police = FindPolice(run);
        run.Play();
        DriveIntoTheZone(run, *police.vehicle);
        ASSERT_TRUE(police.vehicle->_chasing);
        EXPECT_NEAR(police.vehicle->_maxSpeed, c.expected, 0.01f);
        for (const Engine::WheelJoint2D* wheel : police.vehicle->_wheels)
            EXPECT_NEAR(wheel->motorSpeed(), c.expected, 0.01f);
        // A second start changes nothing.
        police.vehicle->StartChasing();
        EXPECT_NEAR(police.vehicle->_maxSpeed, c.expected, 0.01f);
    }
}

TEST(PoliceChaseLevelTest, AnotherBodyUsesTheDetectorUpAndThePoliceCannotBust) {
    FixtureLevelRun run("E01", {ChaseLevel(1, "E01", "Police", kBehind)});
    run.Start();
    run.Load(GameEpisode::E01, 1);
    // A sign hanging across the road, above the police's wheels but in its detector's way.
    Engine::GameObject& sign = run.runtime().CreateGameObject("Sign");
    sign.transform().SetPosition({-8.0f, 1.0f, 0.0f});
    sign.AddComponent<Engine::BoxCollider2D>().SetSize({0.3f, 0.2f});
    const Police police = FindPolice(run);
    run.Play();
    DriveIntoTheZone(run, *police.vehicle);
    ASSERT_TRUE(run.StepUntil([&] { return police.detector->chasing; }, 600));
    EXPECT_LT(police.vehicle->transform().position().x, -8.0f + 3.0f) << "used up at the sign";
    // It reaches the vehicle and pushes it, but its detector stays a trigger.
    ASSERT_TRUE(run.StepUntil(
        [&] { return run.Vehicle()->transform().position().x - police.vehicle->transform().position().x < 3.5f; },
        900))
        << "the police never reached the vehicle";
    run.game().test().StepSeconds(3.0f);
    EXPECT_TRUE(police.detector->_enemyCollider->isTrigger());
    EXPECT_FALSE(police.detector->busted);
    EXPECT_TRUE(run.endReports.empty());
}

}  // namespace
}  // namespace Tamberlo::Testing
