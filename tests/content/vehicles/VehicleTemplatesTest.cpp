/*
 * Instantiates the prefabs that VehicleTemplates registers and checks that the objects match the
 * data they were built from. The fixture loads the catalogue and calls Register once, which stores
 * a prefab in the resources under an index path and in the vehicle's own data. The tests then
 * follow the references inside an instance, from the controller to its joints, wheels, colliders
 * and channels, and compare where the sprites are drawn with the physics shapes. The explosion
 * prefab and a vehicle without a body are covered as well.
 */
#include "content/vehicles/VehicleTemplates.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "content/vehicles/VehicleBodyData.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "core/GameChannels.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestRuntime.h"
#include "vehicle/CenterOfMassController.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"
#include "vehicle/VehicleEvolutionController.h"
#include "vehicle/VehicleWheelController.h"

namespace Tamberlo::Testing {
namespace {

// Register comes last in SetUp because it needs both the channels it wires in and the loaded
// vehicles, whose vehiclePrefab it fills in.
class VehicleTemplatesTest : public ::testing::Test {
protected:
    TestRuntime t;
    GameChannels channels;
    std::vector<VehicleData*> vehicles;

    void SetUp() override {
        t.LoadScene("GameScene", [](Engine::Scene&) {});
        channels = GameChannels::CreateIn(t.runtime().assets());
        auto catalogue = VehicleCatalogLoader::Load(t.runtime().assets());
        ASSERT_TRUE(catalogue.problems.empty());
        vehicles = catalogue.vehicles;
        VehicleTemplates::Register(t.runtime(), channels, vehicles);
    }
};

TEST_F(VehicleTemplatesTest, EveryVehicleGetsItsTemplateUnderItsIndex) {
    ASSERT_FALSE(vehicles.empty());
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        // Looks the prefab up by path and compares it with the pointer in the data; the list
        // position is the number in the path, so the fourth vehicle is at "Vehicles/3".
        const Engine::Prefab* prefab =
            t.runtime().resources().Load(VehicleTemplates::PrefabPath(static_cast<int>(i)));
        ASSERT_NE(prefab, nullptr) << i;
        EXPECT_EQ(vehicles[i]->vehiclePrefab, prefab);
    }
    EXPECT_EQ(VehicleTemplates::PrefabPath(3), "Vehicles/3");
    EXPECT_NE(t.runtime().resources().Load(VehicleTemplates::kExplosionPath), nullptr);
}

TEST_F(VehicleTemplatesTest, AnInstanceIsAWiredVehicleOnTheVehicleLayer) {
    for (VehicleData* data : vehicles) {
        // Safe to dereference for catalogue vehicles only, since one from elsewhere may have no
        // body, as the "Stranger" test shows.
        const VehicleBodyData& body = *VehicleCatalogLoader::FindBody(t.runtime().assets(), *data);
        Engine::GameObject& root = t.runtime().Instantiate(*data->vehiclePrefab);
        SCOPED_TRACE(data->vehicleName);
        EXPECT_TRUE(root.CompareTag("Vehicle"));
        EXPECT_EQ(root.layer(), Engine::LayerMask::Vehicle);
        auto* chassis = root.GetComponent<Engine::Rigidbody2D>();
        ASSERT_NE(chassis, nullptr);
        EXPECT_FLOAT_EQ(chassis->mass(), body.chassisMass);
        // One convex polygon for each chassis part, which is how a body with a hollow shape is
        // still built from convex pieces.
        EXPECT_EQ(root.GetComponents<Engine::PolygonCollider2D>().size(), body.chassisParts.size());

        auto* c = root.GetComponent<VehicleController>();
        ASSERT_NE(c, nullptr);
        // The controller must point at the catalogue's own object and not at a copy.
        EXPECT_EQ(c->vehicleData, data);
        EXPECT_EQ(c->rb, chassis);
        // Compares channel addresses: a controller wired to another channel object of the same
        // type would look right but miss the events raised on this one.
        EXPECT_EQ(c->_gameStateChannel, channels.gameState);
        EXPECT_EQ(c->_vehicleSteeringChannel, channels.vehicleSteering);
        EXPECT_EQ(c->_vehicleDamageChannel, channels.vehicleDamage);
        EXPECT_EQ(c->_gameEndedChannel, channels.gameEnded);
        EXPECT_EQ(c->_showMoveTutorialChannel, channels.showMoveTutorial);
        EXPECT_EQ(c->_hideMoveTutorialChannel, channels.hideMoveTutorial);
        EXPECT_EQ(c->vehicleExplosionPrefab, t.runtime().resources().Load(VehicleTemplates::kExplosionPath));
        ASSERT_NE(c->_boostParticleSystem, nullptr);
        // The boost effect exists from the start but must stay still until it is used.
        EXPECT_FALSE(c->_boostParticleSystem->isPlaying());
        EXPECT_FLOAT_EQ(c->maxFrontSpeed, data->maxFrontSpeed);
        auto* evolution = root.GetComponent<VehicleEvolutionController>();
        ASSERT_NE(evolution, nullptr);
        EXPECT_EQ(evolution->_evolutionChannel, channels.evolution);

        // Fatal, because the loop below indexes both lists with 0 and 1.
        ASSERT_EQ(c->wheels.size(), 2u);
        ASSERT_EQ(c->wheelColliders.size(), 2u);
        // The chassis parts plus the two wheels, so a body with one part gives 3 colliders.
        EXPECT_EQ(c->vehicleColliders.size(), body.chassisParts.size() + 2);
        for (Engine::Collider2D* collider : c->vehicleColliders)
            EXPECT_TRUE(collider->gameObject().CompareTag("Vehicle"));
        // The order matters: index 0 is the back wheel and index 1 the front one, in the joints,
        // the wheel colliders and this array alike. Swapping one of them would pair a wheel with
        // the other's anchor and radius.
        const VehicleWheelBody* wheelBodies[2] = {&body.backWheel, &body.frontWheel};
        for (int i = 0; i < 2; ++i) {
            Engine::WheelJoint2D* joint = c->wheels[i];
            Engine::GameObject& wheel = c->wheelColliders[i]->gameObject();
            // The joint sits on the vehicle and must hold the body of the same wheel that carries
            // the collider at this index.
            EXPECT_EQ(joint->connectedBody(), wheel.GetComponent<Engine::Rigidbody2D>());
            EXPECT_EQ(joint->anchor(), wheelBodies[i]->anchor);
            EXPECT_FLOAT_EQ(joint->maxMotorTorque(), data->maxMotorForce);
            EXPECT_FLOAT_EQ(c->wheelColliders[i]->radius(), wheelBodies[i]->radius);
            EXPECT_EQ(c->wheelColliders[i]->sharedMaterial(), data->wheelsMaterial);
            EXPECT_EQ(wheel.layer(), Engine::LayerMask::Vehicle);
            auto* reporter = wheel.GetComponent<VehicleWheelController>();
            ASSERT_NE(reporter, nullptr);
            EXPECT_EQ(reporter->vehicleController, c);
            EXPECT_EQ(reporter->frontWheel, i == 1);
            ASSERT_NE(wheel.GetComponent<CenterOfMassController>(), nullptr);
            // Must refer to the wheel's own body and not to the chassis.
            EXPECT_EQ(wheel.GetComponent<CenterOfMassController>()->rb, joint->connectedBody());
        }
        t.runtime().DestroyImmediate(root);
    }
}

// The vehicle is made by hand and was not loaded, so the registry has no body for it. Register
// must report this by name in the log and leave the prefab null instead of building half a
// vehicle.
TEST_F(VehicleTemplatesTest, AVehicleWithoutABodyGetsNoTemplate) {
    VehicleData stranger;
    stranger.vehicleName = "Stranger";
    VehicleTemplates::Register(t.runtime(), channels, {&stranger});
    EXPECT_EQ(stranger.vehiclePrefab, nullptr);
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "Vehicle \"Stranger\" has no body")) << t.Errors();
}

TEST_F(VehicleTemplatesTest, TheArtSitsOnTheBodyItShows) {
    for (VehicleData* data : vehicles) {
        SCOPED_TRACE(data->vehicleName);
        const VehicleBodyData& body = *VehicleCatalogLoader::FindBody(t.runtime().assets(), *data);
        Engine::GameObject& root = t.runtime().Instantiate(*data->vehiclePrefab);
        // Moves the instance away from the origin, so the bounds checked below are right only if
        // the sprites follow the vehicle into world space.
        root.transform().SetPosition({10.0f, 5.0f, 0.0f});
        auto* chassisArt = root.GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(chassisArt, nullptr);
        ASSERT_NE(chassisArt->sprite, nullptr);
        EXPECT_TRUE(chassisArt->sprite->valid());
        const Engine::Bounds2D drawn = chassisArt->bounds();
        // The body drawing covers the chassis outline, with at most a spare wheel or bumper beyond it.
        float left = 0.0f, right = 0.0f;
        // Finds the outline's left and right ends relative to the vehicle's origin; the 10 added
        // below turns them into world positions.
        for (const auto& part : body.chassisParts)
            for (glm::vec2 p : part) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }
        // The drawing may fall short of the outline by 0.05 and reach beyond it by 0.3. For an
        // outline from -1.2 to 1.2, its left edge must lie between 8.5 and 8.85 and its right edge
        // between 11.15 and 11.5.
        EXPECT_LE(drawn.min.x, 10.0f + left + 0.05f);
        EXPECT_GE(drawn.min.x, 10.0f + left - 0.3f);
        EXPECT_GE(drawn.max.x, 10.0f + right - 0.05f);
        EXPECT_LE(drawn.max.x, 10.0f + right + 0.3f);

        auto* c = root.GetComponent<VehicleController>();
        for (Engine::CircleCollider2D* wheel : c->wheelColliders) {
            auto* art = wheel->GetComponent<Engine::SpriteRenderer>();
            ASSERT_NE(art, nullptr);
            const Engine::Bounds2D box = art->bounds();
            const glm::vec3 hub = wheel->transform().position();
            // The image must be centred on the wheel's own position, or a turning wheel would
            // appear to wobble.
            EXPECT_NEAR(box.center().x, hub.x, 0.01f);
            EXPECT_NEAR(box.center().y, hub.y, 0.01f);
            // Half the drawn width is the radius the player sees, so it has to agree with the
            // radius that touches the ground.
            EXPECT_NEAR(box.size().x * 0.5f, wheel->radius(), 0.05f);
            // Together with the driver check below, this fixes the order of the layers: driver,
            // then chassis, then wheels.
            EXPECT_GT(art->sortingOrder, chassisArt->sortingOrder);
        }
        Engine::Transform* driver = root.transform().Find("Driver");
        ASSERT_NE(driver, nullptr);
        auto* driverArt = driver->gameObject().GetComponent<Engine::SpriteRenderer>();
        ASSERT_NE(driverArt, nullptr);
        EXPECT_LT(driverArt->sortingOrder, chassisArt->sortingOrder);
        t.runtime().DestroyImmediate(root);
    }
}

// Nothing here starts the effect by hand, so the prefab has to play by itself once instantiated.
TEST_F(VehicleTemplatesTest, TheExplosionBurstsAndEnds) {
    Engine::GameObject& blast =
        t.runtime().Instantiate(*t.runtime().resources().Load(VehicleTemplates::kExplosionPath));
    auto* particles = blast.GetComponent<Engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    // Two steps are enough for a burst; a slow stream would not reach 50 particles by then.
    t.Step(2);
    EXPECT_GT(particles->particleCount(), 50);
    t.StepSeconds(2.0f);
    // No particles left after two more seconds shows that the effect neither loops nor lingers.
    EXPECT_EQ(particles->particleCount(), 0);
}

}  // namespace
}  // namespace Tamberlo::Testing
