/*
 * Tests a body that is held static until a vehicle enters its trigger. HeldBody assembles the
 * body, the test sends tagged movers at it, and the checks follow its type, its parent and its
 * height. When a spawner exists the freed body moves under the spawner's route anchor; otherwise
 * it stays under its tile.
 */
#include "objects/contact/DynamicRigidbodyOnCollisionController.h"

#include <gtest/gtest.h>

#include "objects/contact/ContactTestRig.h"

namespace Tamberlo::Testing {
namespace {

class DynamicRigidbodyOnCollisionControllerTest : public ContactTestRig {
protected:
    /// A dynamic body authored with a solid box and a wider trigger, held by the controller.
    Engine::Rigidbody2D& HeldBody(Engine::Transform* parent, glm::vec2 at) {
        Engine::GameObject& go = t.CreateObject("Log");
        if (parent) go.transform().SetParent(parent, false);
        go.transform().SetPosition({at, 0.0f});
        auto& body = go.AddComponent<Engine::Rigidbody2D>();
        go.AddComponent<Engine::BoxCollider2D>().SetSize({0.5f, 0.5f});
        Engine::GameObject& zone = runtime().scenes().GetActiveScene().CreateGameObject("Trigger");
        zone.transform().SetParent(&go.transform(), false);
        auto& box = zone.AddComponent<Engine::BoxCollider2D>();
        box.SetSize({2.0f, 2.0f});
        box.SetIsTrigger(true);
        // The object is switched off so that _rb is set before the controller goes live; switching
        // it on must make the body static without a frame passing.
        go.SetActive(false);
        go.AddComponent<DynamicRigidbodyOnCollisionController>()._rb = &body;
        go.SetActive(true);
        return body;
    }
};

TEST_F(DynamicRigidbodyOnCollisionControllerTest, StaticUntilTheVehicleEntersThenFallsUnderTheRouteAnchor) {
    struct Case {
        const char* tag;
        bool withSpawner;
        bool freed;
    };
    const Case cases[] = {{"Enemy", true, false}, {"Coin", true, false}, {"Vehicle", true, true}};
    Engine::Transform& anchor = SpawnerWithRouteAnchor({-3.0f, 1.0f});
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        x += 50.0f;
        Engine::GameObject& tile = t.CreateObject("Tile");
        Engine::Rigidbody2D& body = HeldBody(&tile.transform(), {x, 2.0f});
        EXPECT_EQ(body.bodyType(), Engine::RigidbodyType2D::Static);
        t.StepSeconds(0.3f);
        EXPECT_FLOAT_EQ(body.position().y, 2.0f);
        Engine::GameObject& mover = Mover(c.tag, {x - 3.0f, 2.0f}, {10.0f, 0.0f});
        // The mover's front starts at x - 2.5 and the trigger begins at x - 1, so entry comes
        // after 1.5 m, or 0.15 s at 10 m/s.
        t.StepSeconds(0.25f);
        // The mover goes away first so that it cannot hold up or push the body while its fall is
        // measured.
        Remove(mover);
        EXPECT_EQ(body.bodyType(), c.freed ? Engine::RigidbodyType2D::Dynamic : Engine::RigidbodyType2D::Static);
        EXPECT_EQ(body.transform().parent(), c.freed ? &anchor : &tile.transform());
        t.StepSeconds(0.5f);
        if (c.freed) {
            EXPECT_LT(body.position().y, 1.5f);
        } else {
            EXPECT_FLOAT_EQ(body.position().y, 2.0f);
        }
    }
}

TEST_F(DynamicRigidbodyOnCollisionControllerTest, WithoutASpawnerTheFreedBodyKeepsItsParent) {
    Engine::GameObject& tile = t.CreateObject("Tile");
    Engine::Rigidbody2D& body = HeldBody(&tile.transform(), {0.0f, 2.0f});
    // No spawner was created in this test, so there is no route anchor to move to.
    Mover("Vehicle", {-3.0f, 2.0f}, {10.0f, 0.0f});
    t.StepSeconds(0.3f);
    EXPECT_EQ(body.bodyType(), Engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(body.transform().parent(), &tile.transform());
}

}  // namespace
}  // namespace Tamberlo::Testing
