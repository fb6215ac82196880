/*
 * Checks how a cargo load is fastened to the vehicle carrying it. The pig template is instantiated
 * under a parent, may still be moved, and is joined to the nearest body above it once the runtime
 * steps. One test lets the pair tumble and compares the load with its place on the carrier; the
 * other gives it no body to hold on to.
 */
#include "vehicle/cargo/CargoMountController.h"

#include <gtest/gtest.h>

#include "content/cargo/CargoTemplates.h"
#include "core/GameChannels.h"
#include "core/GameController.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

class CargoMountControllerTest : public ::testing::Test {
protected:
    TestRuntime t;
    GameChannels channels;

    void SetUp() override {
        t.LoadScene("GameScene", [](Engine::Scene&) {});
        channels = GameChannels::CreateIn(t.runtime().assets());
        // The templates must be registered before Pig loads one by its path.
        CargoTemplates::Register(t.runtime(), channels);
    }
    Engine::GameObject& Pig(Engine::Transform* parent) {
        return t.runtime().Instantiate(*t.runtime().resources().Load(CargoTemplates::kPigPath), parent);
    }
};

TEST_F(CargoMountControllerTest, LoadStaysWhereTheSpawnerPutsItWhileTheCarrierTumbles) {
    Engine::GameObject& carrier = t.CreateObject("Carrier");
    carrier.transform().SetPosition({0.0f, 10.0f, 0.0f});
    auto& body = carrier.AddComponent<Engine::Rigidbody2D>();
    body.SetMass(2.0f);
    carrier.AddComponent<Engine::BoxCollider2D>().SetSize({2.8f, 0.6f});
    // A child without its own body between the carrier and the load, as a vehicle's nodes may be.
    Engine::GameObject& bed = t.CreateObject("Bed");
    // The pig's search for a carrier has to pass this node and reach the body above it.
    bed.transform().SetParent(&carrier.transform(), false);
    bed.transform().SetLocalPosition({-0.2f, 0.1f, 0.0f});

    Engine::GameObject& pig = Pig(&bed.transform());
    // The spawner places the load after building it.
    pig.transform().SetLocalPosition({-0.55f, 0.4f, 0.0f});
    auto* mount = pig.GetComponent<CargoMountController>();
    ASSERT_NE(mount, nullptr);
    // Nothing is fastened yet, which leaves the spawner free to move the load until the first
    // step.
    EXPECT_EQ(mount->carrier(), nullptr);
    EXPECT_FALSE(mount->joint->enabled());

    body.SetAngularVelocity(400.0f);
    body.SetVelocity({3.0f, 0.0f});
    t.StepSeconds(1.0f);
    ASSERT_EQ(mount->carrier(), &body);
    EXPECT_TRUE(mount->joint->enabled());
    EXPECT_GT(body.rotation(), 90.0f) << "the carrier did turn";
    // Bed offset plus load offset in carrier space: -0.2 - 0.55 = -0.75 and 0.1 + 0.4 = 0.5. A
    // load fastened where it was instantiated, before being placed, would miss this point.
    const glm::vec3 expected = carrier.transform().TransformPoint({-0.75f, 0.5f, 0.0f});
    const glm::vec3 actual = pig.transform().position();
    EXPECT_NEAR(actual.x, expected.x, 0.05f);
    EXPECT_NEAR(actual.y, expected.y, 0.05f);
    // Free fall takes the carrier from 10 to about 5.1 in one second; a joint tied to the world
    // would hold it up.
    EXPECT_LT(carrier.transform().position().y, 6.0f) << "the pair fell together";
}

TEST_F(CargoMountControllerTest, LoadWithoutACarrierIsNeverFastenedAndFallsFreely) {
    // The holder has no Rigidbody2D, so there is no carrier to find.
    Engine::GameObject& holder = t.CreateObject("Holder");
    holder.transform().SetPosition({0.0f, 10.0f, 0.0f});
    Engine::GameObject& pig = Pig(&holder.transform());
    auto* mount = pig.GetComponent<CargoMountController>();
    t.StepSeconds(1.0f);
    EXPECT_EQ(mount->carrier(), nullptr);
    EXPECT_FALSE(mount->joint->enabled());
    // About 4.9 m in one second of free fall: nothing pins the load to the world.
    EXPECT_NEAR(pig.transform().position().y, 10.0f - 4.9f, 0.3f);
}

}  // namespace
}  // namespace Tamberlo::Testing
