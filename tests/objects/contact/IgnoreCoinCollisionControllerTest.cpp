/*
 * Checks that a plank's collider is set to ignore a coin's collider after they meet, solid or
 * trigger, but not a vehicle's.
 */
#include "objects/contact/IgnoreCoinCollisionController.h"

#include <gtest/gtest.h>

#include "engine/physics/Physics2D.h"
#include "objects/contact/ContactTestRig.h"

namespace Tamberlo::Testing {
namespace {

using IgnoreCoinCollisionControllerTest = ContactTestRig;

TEST_F(IgnoreCoinCollisionControllerTest, ACoinMetByTouchOrTriggerIsIgnoredForGoodOthersAreNot) {
    struct Case {
        const char* tag;
        bool otherIsTrigger;
        bool ignored;
    };
    const Case cases[] = {{"Coin", true, true}, {"Coin", false, true}, {"Vehicle", true, false}, {"Vehicle", false, false}};
    auto& physics = Engine::Physics2D::Of(runtime());
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << (c.otherIsTrigger ? " trigger" : " solid"));
        x += 50.0f;
        Engine::GameObject& plank = Box("Plank", {x, 0.0f}, {2.0f, 0.3f}, false);
        auto& ignore = plank.AddComponent<IgnoreCoinCollisionController>();
        Engine::GameObject& other = Mover(c.tag, {x - 3.0f, 0.0f}, {10.0f, 0.0f});
        auto* otherCollider = other.GetComponent<Engine::Collider2D>();
        // The kind of collider is set before the first step, so the whole approach runs with it.
        otherCollider->SetIsTrigger(c.otherIsTrigger);
        t.StepSeconds(0.6f);
        ASSERT_EQ(ignore._collider2D.get(), plank.GetComponent<Engine::Collider2D>());
        // This is asked once the run is over, so the ignore must be a lasting setting on this pair
        // of colliders, not something that ends with the contact.
        EXPECT_EQ(physics.GetIgnoreCollision(*ignore._collider2D, *otherCollider), c.ignored);
        Remove(other);
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
