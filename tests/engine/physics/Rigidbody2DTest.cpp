/*
 * Checks how a 2D rigid body moves, holds its settings and owns its colliders while a runtime is
 * stepped in fixed frames of 0.02 s. The tests build objects with the fixture's helpers, change a
 * body's settings or push it, run some steps and compare the result with a value or bound worked
 * out by hand. Impulses and velocity changes are read back at once, while gravity, continuous
 * forces and move requests show only after a step. GoogleTest builds a new fixture for each test,
 * so no test sees another's world.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/physics/PhysicsScene.h"

namespace Tamberlo::Engine::Testing {
namespace {

using Rigidbody2DTest = PhysicsScene;

TEST_F(Rigidbody2DTest, EnumNames) {
    EXPECT_STREQ(ToString(RigidbodyType2D::Kinematic), "Kinematic");
    EXPECT_STREQ(ToString(ForceMode2D::Impulse), "Impulse");
    // Combined flags come back as their names joined with a bar, and the empty set as a word
    // rather than an empty string.
    EXPECT_EQ(ToString(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation),
              "FreezePositionX|FreezeRotation");
    EXPECT_EQ(ToString(RigidbodyConstraints2D::None), "None");
}

TEST_F(Rigidbody2DTest, KinematicBodySwitchedToDynamicStartsFalling) {
    Rigidbody2D& body = Box("Platform", {0.0f, 5.0f});
    body.SetBodyType(RigidbodyType2D::Kinematic);
    Step(20);
    // Exact equality holds because gravity does not act on a kinematic body, so no step changes
    // its height.
    EXPECT_FLOAT_EQ(body.position().y, 5.0f);
    body.SetBodyType(RigidbodyType2D::Dynamic);
    EXPECT_EQ(body.bodyType(), RigidbodyType2D::Dynamic);
    Step(20);
    EXPECT_LT(body.position().y, 4.4f);  // about 0.8 m in 0.4 s
    EXPECT_LT(body.velocity().y, -3.5f);
    // The step must also write the simulated position back to the transform.
    EXPECT_NEAR(body.transform().position().y, body.position().y, 1e-5f);
    // The body is falling at more than 3.5 m/s here, so standing still afterwards shows that the
    // change to static stops a body in motion.
    body.SetBodyType(RigidbodyType2D::Static);
    const float y = body.position().y;
    Step(10);
    EXPECT_FLOAT_EQ(body.position().y, y);
}

TEST_F(Rigidbody2DTest, StaticBodySetBeforeEnableStaysAndBecomesDynamicOnRequest) {
    GameObject& plank = Object("Plank", {0.0f, 3.0f});
    // Keeping the object inactive while it is assembled means the type is chosen before the body
    // is first enabled. The ten steps afterwards would show a fall if that early choice were lost.
    plank.SetActive(false);
    auto& rb = plank.AddComponent<Rigidbody2D>();
    plank.AddComponent<BoxCollider2D>();
    rb.SetBodyType(RigidbodyType2D::Static);
    plank.SetActive(true);
    Step(10);
    EXPECT_FLOAT_EQ(rb.position().y, 3.0f);
    rb.SetBodyType(RigidbodyType2D::Dynamic);
    Step(10);
    EXPECT_LT(rb.position().y, 2.9f);
}

TEST_F(Rigidbody2DTest, ConstraintsHoldTheirDegreesOfFreedom) {
    struct Case {
        RigidbodyConstraints2D constraints;
        // These flags are the expected outcome of a sideways, off-centre push under gravity, one
        // for each degree of freedom.
        bool xMoves, yMoves, turns;
    } cases[] = {
        {RigidbodyConstraints2D::None, true, true, true},
        {RigidbodyConstraints2D::FreezeRotation, true, true, false},
        {RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation, false, true, false},
        {RigidbodyConstraints2D::FreezePositionY, true, false, true},
        {RigidbodyConstraints2D::FreezePosition, false, false, true},
        {RigidbodyConstraints2D::FreezeAll, false, false, false},
    };
    // Bodies from earlier cases stay in the scene and keep moving, so each case starts 20 m
    // further along.
    float x = 0.0f;
    for (const Case& c : cases) {
        Rigidbody2D& body = Box("Body", {x, 10.0f});
        body.SetConstraints(c.constraints);
        EXPECT_EQ(body.constraints(), c.constraints);
        for (int i = 0; i < 20; ++i) {
            // The point is 0.5 m above the position in world axes, so the push gives a sideways
            // force and a clockwise torque together. The force lasts one step and has to be added
            // again each time. Unfrozen, 20 N on 1 kg for 0.4 s moves the body about 1.6 m, far
            // past the 0.1 m threshold below.
            body.AddForceAtPosition({20.0f, 0.0f}, body.position() + glm::vec2(0.0f, 0.5f));
            Step();
        }
        const std::string label = ToString(c.constraints);
        // Comparing the two booleans tests both directions: a frozen axis must stay within the
        // threshold and a free one must pass it.
        EXPECT_EQ(std::abs(body.position().x - x) > 0.1f, c.xMoves) << label;
        EXPECT_EQ(std::abs(body.position().y - 10.0f) > 0.1f, c.yMoves) << label;
        EXPECT_EQ(std::abs(body.rotation()) > 1.0f, c.turns) << label;
        x += 20.0f;
    }
}

TEST_F(Rigidbody2DTest, FrozenXFollowsATeleport) {
    Rigidbody2D& coin = Ball("Coin", {0.0f, 5.0f}, 0.2f);
    coin.SetConstraints(RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    Step();
    // The freeze has already been in force for a step at x = 0. After the teleport it must hold
    // the coin at 7, neither pulling it back nor letting the 5 N push move it.
    coin.transform().SetPosition({7.0f, 5.0f, 0.0f});
    for (int i = 0; i < 20; ++i) {
        coin.AddForce({5.0f, 0.0f});
        Step();
    }
    EXPECT_NEAR(coin.position().x, 7.0f, 1e-3f);
    EXPECT_LT(coin.position().y, 4.5f);
}

TEST_F(Rigidbody2DTest, ExplicitMassOverridesDensityAndSurvivesShapeChanges) {
    Rigidbody2D& body = Box("Body", {0.0f, 0.0f}, {2.0f, 1.0f});
    body.SetGravityScale(0.0f);
    // A 2 by 1 box at density 1 weighs 2 kg until a mass is set explicitly.
    EXPECT_NEAR(body.mass(), 2.0f, 1e-4f);
    body.SetMass(5.0f);
    EXPECT_FLOAT_EQ(body.mass(), 5.0f);
    // At density 1 this circle would add about 3.14 kg if mass were still worked out from the
    // shapes.
    body.gameObject().AddComponent<CircleCollider2D>().SetRadius(1.0f);
    EXPECT_NEAR(body.mass(), 5.0f, 1e-4f);
    body.AddForce({10.0f, 0.0f}, ForceMode2D::Impulse);
    // An impulse of 10 on 5 kg gives 2 m/s at once, without a step, so the explicit mass is also
    // the one the simulation uses.
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f);
    // A refused value must leave the earlier mass in place, which the check after the loop
    // confirms.
    for (float bad : {0.0f, -1.0f, NAN, INFINITY}) EXPECT_THROW(body.SetMass(bad), ArgumentOutOfRangeError) << bad;
    EXPECT_FLOAT_EQ(body.mass(), 5.0f);
}

TEST_F(Rigidbody2DTest, CentreOfMassDecidesWhetherAForceTurnsTheBody) {
    Rigidbody2D& centred = Box("Centred", {0.0f, 0.0f}, {2.0f, 1.0f});
    Rigidbody2D& shifted = Box("Shifted", {10.0f, 0.0f}, {2.0f, 1.0f});
    for (Rigidbody2D* b : {&centred, &shifted}) b->SetGravityScale(0.0f);
    shifted.SetCenterOfMass({0.8f, 0.0f});
    EXPECT_FLOAT_EQ(shifted.centerOfMass().x, 0.8f);
    EXPECT_NEAR(shifted.worldCenterOfMass().x, 10.8f, 1e-4f);
    // Changing the mass afterwards must not move the centre back to the one given by the shape.
    shifted.SetMass(3.0f);
    EXPECT_FLOAT_EQ(shifted.centerOfMass().x, 0.8f);
    // Both get the same upward push at their own position. For the centred box it passes through
    // the centre of mass and gives no spin. For the shifted one it acts 0.8 m to the left, an
    // angular impulse of -0.8 * 10 = -8.
    for (Rigidbody2D* b : {&centred, &shifted}) b->AddForceAtPosition({0.0f, 10.0f}, b->position(), ForceMode2D::Impulse);
    EXPECT_NEAR(centred.angularVelocity(), 0.0f, 1e-3f);
    EXPECT_LT(shifted.angularVelocity(), -10.0f);  // pushed up behind its centre: turns clockwise
}

TEST_F(Rigidbody2DTest, ForcesAndTorqueActInTheirFrames) {
    Rigidbody2D& body = Box("Body", {0.0f, 0.0f});
    body.SetGravityScale(0.0f);
    body.transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    Step();
    body.AddRelativeForce({1.0f, 0.0f}, ForceMode2D::Impulse);  // local +x now points up
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().y, 1.0f, 1e-4f);
    body.AddTorque(1.0f, ForceMode2D::Impulse);
    EXPECT_GT(body.angularVelocity(), 0.0f);
    // Clears the effect of both impulses, so that the timed push below starts from rest.
    body.SetVelocity({0.0f, 0.0f});
    body.SetAngularVelocity(0.0f);
    for (int i = 0; i < 50; ++i) {
        body.AddForce({2.0f, 0.0f});
        Step();
    }
    EXPECT_NEAR(body.velocity().x, 2.0f, 0.01f);  // 2 N on 1 kg for 1 s
}

TEST_F(Rigidbody2DTest, DragDampsMotion) {
    Rigidbody2D& free = Ball("Free", {0.0f, 0.0f});
    Rigidbody2D& damped = Ball("Damped", {0.0f, 10.0f});
    for (Rigidbody2D* b : {&free, &damped}) {
        b->SetGravityScale(0.0f);
        b->SetVelocity({10.0f, 0.0f});
        b->SetAngularVelocity(360.0f);
    }
    damped.SetLinearDrag(1.0f);
    damped.SetAngularDrag(1.0f);
    // Only the angular drag is cleared here. The linear drag keeps its default, so the unchanged
    // 10 m/s below also shows that this default does not slow the ball.
    free.SetAngularDrag(0.0f);
    Step(50);
    // Each step divides the velocity by 1 + drag * dt. With drag 1 and dt 0.02 that is 10 /
    // 1.02^50, about 3.7 m/s. The spin starts at 360, which is 36 times as much, and decays by the
    // same factor.
    const float expected = 10.0f * std::pow(1.0f / (1.0f + dt()), 50.0f);
    EXPECT_NEAR(free.velocity().x, 10.0f, 1e-4f);
    EXPECT_NEAR(damped.velocity().x, expected, 0.01f * expected);
    EXPECT_NEAR(free.angularVelocity(), 360.0f, 1e-2f);
    EXPECT_NEAR(damped.angularVelocity(), 36.0f * expected, 0.01f * 36.0f * expected);
    EXPECT_THROW(damped.SetLinearDrag(-1.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(damped.SetAngularDrag(NAN), ArgumentOutOfRangeError);
}

TEST_F(Rigidbody2DTest, SleepsWhenRestingAndWakesOnRequest) {
    Ground("Ground", -5.0f, 5.0f);
    // Half the box's height is 0.5, so it starts resting on the ground and has no fall to settle
    // from before it sleeps.
    Rigidbody2D& box = Box("Box", {0.0f, 0.5f});
    EXPECT_TRUE(box.IsAwake());
    Step(100);
    EXPECT_FALSE(box.IsAwake());
    box.WakeUp();
    EXPECT_TRUE(box.IsAwake());
}

TEST_F(Rigidbody2DTest, NotSimulatedBodyNeitherMovesNorCollides) {
    Rigidbody2D& body = Ball("Ball", {0.0f, 5.0f});
    body.SetSimulated(false);
    Step(20);
    EXPECT_FLOAT_EQ(body.position().y, 5.0f);
    EXPECT_FALSE(body.IsAwake());
    body.SetSimulated(true);
    Step(20);
    EXPECT_LT(body.position().y, 4.5f);
}

TEST_F(Rigidbody2DTest, KinematicMovePositionSweepsAndPushes) {
    Ground("Ground", -20.0f, 20.0f);
    // The extra 0.05 m in height keeps the pusher's underside clear of the ground, so it touches
    // only the crate.
    Rigidbody2D& pusher = Box("Pusher", {-2.0f, 0.55f});
    pusher.SetBodyType(RigidbodyType2D::Kinematic);
    Rigidbody2D& crate = Box("Crate", {0.0f, 0.5f});
    Step();
    for (int i = 1; i <= 50; ++i) {
        // Each target is 0.05 m further on, so the pusher covers 2.5 m in 50 steps and ends at
        // 0.5. Its right face is then at 1.0, which puts the centre of a crate pushed ahead of it
        // near 1.5; the bound below leaves some slack.
        pusher.MovePosition({-2.0f + 0.05f * static_cast<float>(i), 0.55f});
        Step();
    }
    EXPECT_NEAR(pusher.position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(pusher.velocity().x, 0.0f, 1e-5f);  // the sweep's velocity is not kept
    EXPECT_GT(crate.position().x, 1.3f);
}

TEST_F(Rigidbody2DTest, DynamicMovePositionPlacesTheBody) {
    Rigidbody2D& body = Ball("Ball", {0.0f, 0.0f});
    body.SetGravityScale(0.0f);
    body.MovePosition({3.0f, 4.0f});
    // The two requests are separate and wait for the same step, so neither may cancel the other.
    body.MoveRotation(45.0f);
    Step();
    EXPECT_NEAR(body.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body.position().y, 4.0f, 1e-4f);
    EXPECT_NEAR(body.rotation(), 45.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, MoveRequestsOutliveABodyThatGoesAwayAndApplyOnce) {
    // The world keeps a list of the bodies with a move pending; each case upsets that list between
    // the request and the step, one row of weightless balls per case, all stepped together.
    struct Case {
        const char* name;
        std::function<void(Rigidbody2D& body, glm::vec2 target)> request;
    } cases[] = {
        {"requested while live", [](Rigidbody2D& b, glm::vec2 to) { b.MovePosition(to); }},
        {"requested, then disabled and enabled again",
         [](Rigidbody2D& b, glm::vec2 to) {
             b.MoveRotation(45.0f);
             b.MovePosition(to);
             b.SetEnabled(false);
             b.SetEnabled(true);
         }},
        {"requested while disabled",
         [](Rigidbody2D& b, glm::vec2 to) {
             b.SetEnabled(false);
             b.MovePosition(to);
             b.MoveRotation(45.0f);
             b.SetEnabled(true);
         }},
        {"requested twice",
         [](Rigidbody2D& b, glm::vec2 to) {
             // The second request replaces the first. In row 0 the targets are (-6, -5) and then
             // (3, 4), and only the latter may show.
             b.MovePosition(to + glm::vec2(-9.0f, -9.0f));
             b.MovePosition(to);
         }},
    };
    constexpr std::size_t kCases = std::size(cases);
    std::vector<Rigidbody2D*> bodies, others;
    std::vector<GameObject*> doomedObjects;
    // Rows are 30 m apart while the longest move in a row is 10 m, so no ball meets one from
    // another row.
    auto rowY = [](std::size_t i) { return 30.0f * static_cast<float>(i); };
    for (std::size_t i = 0; i < kCases; ++i) {
        Rigidbody2D& doomed = Ball("Doomed", {-5.0f, rowY(i)});
        bodies.push_back(&Ball("Body", {0.0f, rowY(i)}));
        others.push_back(&Ball("Other", {5.0f, rowY(i)}));
        for (Rigidbody2D* b : {&doomed, bodies.back(), others.back()}) b->SetGravityScale(0.0f);
        // This first round is applied by the step below, so the requests that matter are made on a
        // list that has already been used once.
        doomed.MovePosition({-5.0f, rowY(i) + 10.0f});
        doomedObjects.push_back(&doomed.gameObject());
    }
    Step();
    // The doomed balls ask first and are destroyed after all the others have asked, so their
    // entries go away while later ones are still waiting.
    for (GameObject* go : doomedObjects) go->GetComponent<Rigidbody2D>()->MovePosition({0.0f, -50.0f});
    for (std::size_t i = 0; i < kCases; ++i) {
        // This request is already pending when the case disables or enables its neighbour, and
        // must not be lost with it.
        others[i]->MovePosition({5.0f, rowY(i) - 3.0f});
        cases[i].request(*bodies[i], {3.0f, rowY(i) + 4.0f});
    }
    for (GameObject* go : doomedObjects) runtime.DestroyImmediate(*go);
    Step();
    for (std::size_t i = 0; i < kCases; ++i) {
        EXPECT_NEAR(bodies[i]->position().x, 3.0f, 1e-4f) << cases[i].name;
        EXPECT_NEAR(bodies[i]->position().y, rowY(i) + 4.0f, 1e-4f) << cases[i].name;
        EXPECT_NEAR(others[i]->position().y, rowY(i) - 3.0f, 1e-4f) << cases[i].name;
        // Once applied the request is gone: a later teleport by the transform stays.
        bodies[i]->transform().SetPosition({-1.0f, rowY(i) - 1.0f, 0.0f});
    }
    // A request left over from before would pull the ball back to its old target, 3 to the right
    // and 4 above the row.
    Step(2);
    for (std::size_t i = 0; i < kCases; ++i) {
        EXPECT_NEAR(bodies[i]->position().x, -1.0f, 1e-4f) << cases[i].name;
        EXPECT_NEAR(bodies[i]->transform().position().y, rowY(i) - 1.0f, 1e-4f) << cases[i].name;
    }
}

TEST_F(Rigidbody2DTest, DisablingTheBodyLeavesItsCollidersStaticAndEnablingTakesThemBack) {
    Rigidbody2D& body = Box("Box", {0.0f, 5.0f});
    Collider2D& box = *body.GetComponent<Collider2D>();
    GameObject& child = Object("Child", {1.0f, 5.0f}, 0.0f, &body.transform());
    auto& circle = child.AddComponent<CircleCollider2D>();
    // A collider on a child without a body of its own attaches to the body on its parent.
    ASSERT_EQ(circle.attachedRigidbody(), &body);
    body.SetVelocity({0.0f, -2.0f});
    body.SetEnabled(false);
    EXPECT_EQ(body.body(), nullptr);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_EQ(circle.attachedRigidbody(), nullptr);
    // The collider keeps its shape without a body, so it is still present in the world but no
    // longer moves.
    EXPECT_EQ(box.shapeCount(), 1);
    Step(10);
    EXPECT_FLOAT_EQ(body.transform().position().y, 5.0f);
    body.SetEnabled(true);
    EXPECT_EQ(box.attachedRigidbody(), &body);
    EXPECT_EQ(circle.attachedRigidbody(), &body);
    EXPECT_FLOAT_EQ(body.velocity().y, -2.0f);  // kept while it had no body
    Step(10);
    // The bound depends on the restored velocity: 2 m/s for 0.2 s gives 0.4 m and gravity about
    // 0.2 m more, ending near 4.4. Gravity alone would leave the box near 4.8.
    EXPECT_LT(body.position().y, 4.5f);
    // The child's circle must move with the body again, keeping its offset of 1 m to the side.
    EXPECT_NEAR(circle.bounds().center().x, 1.0f, 1e-3f);
    EXPECT_NEAR(circle.bounds().center().y, body.position().y, 1e-3f);
}

TEST_F(Rigidbody2DTest, ColliderBelowItsOwnBodyDoesNotJoinTheParentBody) {
    Rigidbody2D& parent = Box("Parent", {0.0f, 0.0f});
    GameObject& child = Object("Child", {3.0f, 0.0f}, 0.0f, &parent.transform());
    auto& childCollider = child.AddComponent<CircleCollider2D>();
    auto& childBody = child.AddComponent<Rigidbody2D>();  // added after the collider: takes it over
    EXPECT_EQ(childCollider.attachedRigidbody(), &childBody);
    EXPECT_EQ(parent.GetComponent<Collider2D>()->attachedRigidbody(), &parent);
    // Only the parent's own 1 by 1 box may count, so the circle's mass must have left with it.
    EXPECT_NEAR(parent.mass(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Tamberlo::Engine::Testing
