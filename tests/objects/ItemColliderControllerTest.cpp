/*
 * Moves bodies with different tags into an item part and checks how its touch detector reacts. A
 * vehicle must raise OnItemCollided, an enemy must be set to ignore the item's colliders from then
 * on, and other tags must cause neither. Listeners count their calls in Touches, and the physics
 * world is asked directly which collider pairs are ignored.
 */
#include "objects/ItemColliderController.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "objects/ObjectTestRig.h"

namespace Tamberlo::Testing {
namespace {

// Subscribed by object address and method, so Remove needs the same pair and the object must
// outlive its subscription.
struct Touches {
    int count = 0;
    void Touched() { ++count; }
};

class ItemColliderControllerTest : public ObjectTestRig {};

TEST_F(ItemColliderControllerTest, OnlyTheVehicleTouchesAndThePolicePassesThroughForGood) {
    struct Case {
        const char* tag;
        bool trigger;
        bool rootHasCollider;
        int touches;
        bool ignored;
    };
    const Case cases[] = {
        {"Vehicle", true, false, 1, false},  {"Vehicle", false, false, 1, false},
        {"Enemy", true, false, 0, true},     {"Enemy", false, false, 0, true},
        {"Enemy", false, true, 0, true},     {"Ground", true, false, 0, false},
        {"Untagged", false, false, 0, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " into a trigger" : " against a solid item") +
                     (c.rootHasCollider ? " with a solid root" : ""));
        // Items and movers stay in the scene after their case, so the wide spacing keeps them out
        // of later ones.
        x += 100.0f;
        Engine::GameObject& item = t.CreateObject("Item");
        item.transform().SetPosition({x, 0.0f, 0.0f});
        Engine::BoxCollider2D* rootCollider = c.rootHasCollider ? &item.AddComponent<Engine::BoxCollider2D>() : nullptr;
        // The root box spans 2.5 m to 3.5 m in height while the mover reaches only 0.5 m, so they
        // never meet. An ignored pair with the root must therefore come from the touch on the
        // part.
        if (rootCollider) rootCollider->SetOffset({0.0f, 3.0f});
        Engine::GameObject& part = t.CreateObject("Part");
        part.transform().SetParent(&item.transform(), false);
        auto& collider = part.AddComponent<Engine::CircleCollider2D>();
        // Covers both ways of contact, since a trigger overlap and a solid collision arrive
        // through different physics callbacks.
        collider.SetIsTrigger(c.trigger);
        auto& detector = part.AddComponent<ItemColliderController>();
        Touches touches;
        detector.OnItemCollided.Add(&touches, &Touches::Touched);

        Engine::GameObject& mover = Mover(c.tag, {x - 3.0f, 0.0f}, {10.0f, 0.0f});
        t.StepSeconds(0.6f);

        EXPECT_EQ(touches.count, c.touches);
        auto& physics = Engine::Physics2D::Of(runtime());
        auto& moverCollider = *mover.GetComponent<Engine::Collider2D>();
        EXPECT_EQ(physics.GetIgnoreCollision(collider, moverCollider), c.ignored);
        if (rootCollider) {
            EXPECT_TRUE(physics.GetIgnoreCollision(*rootCollider, moverCollider));
        }
        // The counter ends with this iteration but the detector lives on, so it has to be
        // unsubscribed here.
        detector.OnItemCollided.Remove(&touches, &Touches::Touched);
    }
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
}

TEST_F(ItemColliderControllerTest, NotifiesEverySubscriberAndNobodyOnceUnsubscribed) {
    Engine::GameObject& part = t.CreateObject("Part");
    part.AddComponent<Engine::CircleCollider2D>().SetIsTrigger(true);
    auto& detector = part.AddComponent<ItemColliderController>();
    Touches first, second;
    detector.OnItemCollided.Add(&first, &Touches::Touched);
    detector.OnItemCollided.Add(&second, &Touches::Touched);

    Engine::GameObject& mover = Mover("Vehicle", {-3.0f, 0.0f}, {10.0f, 0.0f});
    t.StepSeconds(0.6f);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);

    detector.OnItemCollided.Remove(&first, &Touches::Touched);
    // Sends the same vehicle back through the part. The remaining listener goes from 1 to 2, which
    // also shows that a touch does not disarm the detector.
    mover.GetComponent<Engine::Rigidbody2D>()->SetVelocity({-10.0f, 0.0f});
    t.StepSeconds(0.6f);
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 2);
}

}  // namespace
}  // namespace Tamberlo::Testing
