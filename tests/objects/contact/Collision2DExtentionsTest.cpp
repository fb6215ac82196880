/*
 * Checks the conversion of a contact into an impact force in two ways. Hand-built contacts fix the
 * arithmetic and its edge cases; then a simulated box lands on a static floor, where the expected
 * impulse is known from mass and speed. A recording behaviour on both bodies computes the force
 * inside the contact callback, and the test compares the two sides with each other and with the
 * formula.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "objects/contact/Collision2DExtentions.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

Engine::Contact2D ContactWithImpulses(const std::vector<float>& impulses) {
    Engine::Contact2D contact;
    for (float impulse : impulses) {
        Engine::ContactPoint2D point;
        point.normalImpulse = impulse;
        // If it were counted, two points of 1.5 and 2.5 would give (4 + 198) / 0.02 = 10100, not
        // 200.
        point.tangentImpulse = 99.0f;  // friction does not count
        contact.contacts.push_back(point);
    }
    return contact;
}

TEST(Collision2DExtentionsTest, ImpactForceIsTheSummedNormalImpulseOverTheStep) {
    struct Case {
        const char* label;
        std::vector<float> impulses;
        // A step that is zero, negative or not a number has to yield 0. The comparison step <= 0
        // is false for NaN, so that test alone would let it through.
        float step;
        float force;
    } cases[] = {
        {"two points at the default step", {1.5f, 2.5f}, 0.02f, 200.0f},
        {"the same at the slow-motion step", {1.5f, 2.5f}, 0.01f, 400.0f},
        {"one point", {0.3f}, 0.0066f, 0.3f / 0.0066f},
        {"no points", {}, 0.02f, 0.0f},
        {"a zero step", {1.0f}, 0.0f, 0.0f},
        {"a negative step", {1.0f}, -0.02f, 0.0f},
        {"a step that is not a number", {1.0f}, std::nanf(""), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FLOAT_EQ(Collision2DExtentions::GetImpactForce(ContactWithImpulses(c.impulses), c.step), c.force);
    }
}

// Records the first contact that begins on its object, with the force computed from it.
class FirstContact : public Engine::Behaviour {
public:
    bool seen = false;
    float force = 0.0f;
    float impulseSum = 0.0f;
    void OnContactBegin(const Engine::Contact2D& contact) override {
        // Later contacts are dropped so that force and impulseSum describe the same contact.
        if (seen) return;
        seen = true;
        force = Collision2DExtentions::GetImpactForce(contact, time().fixedDeltaTime());
        for (const auto& point : contact.contacts) impulseSum += point.normalImpulse;
    }
};

TEST(Collision2DExtentionsTest, AFlatLandingWithoutBounceGivesMassTimesSpeedOverTheStep) {
    // A box meeting a static floor squarely, with no gravity and no bounce, loses all its speed in the
    // first step of the contact: the impulse is m v, so the force is m v / step.
    struct Case {
        float mass;
        float speed;
        float step;
    } cases[] = {{2.0f, 3.0f, 0.02f}, {0.5f, 4.0f, 0.01f}, {1.2f, 6.0f, 0.0066f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mass << " kg at " << c.speed << " m/s, step " << c.step);
        TestRuntime t;
        // The step is set before anything moves, as the same value divides the impulse in the
        // callback and in the expected force.
        t.time().SetFixedDeltaTime(c.step);
        Engine::Physics2D::Of(t.runtime()).SetGravity({0.0f, 0.0f});
        Engine::GameObject& floor = t.CreateObject("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider2D>().SetSize({10.0f, 1.0f});
        auto& floorSide = floor.AddComponent<FirstContact>();

        Engine::GameObject& box = t.CreateObject("Box");
        box.transform().SetPosition({0.0f, 1.0f, 0.0f});
        auto& body = box.AddComponent<Engine::Rigidbody2D>();
        box.AddComponent<Engine::BoxCollider2D>();
        body.SetMass(c.mass);
        body.SetVelocity({0.0f, -c.speed});
        auto& boxSide = box.AddComponent<FirstContact>();

        ASSERT_TRUE(t.StepUntil([&] { return boxSide.seen; }, 120));
        // For 2 kg at 3 m/s and a step of 0.02 s this is 300; the matching impulse is 6.
        const float expected = c.mass * c.speed / c.step;
        EXPECT_NEAR(boxSide.force, expected, expected * 0.01f);
        EXPECT_NEAR(boxSide.impulseSum, c.mass * c.speed, c.mass * c.speed * 0.01f);
        // Both sides see the same force.
        ASSERT_TRUE(floorSide.seen);
        EXPECT_FLOAT_EQ(floorSide.force, boxSide.force);
        EXPECT_NEAR(body.velocity().y, 0.0f, 0.05f);
    }
}

}  // namespace
}  // namespace Tamberlo::Testing
