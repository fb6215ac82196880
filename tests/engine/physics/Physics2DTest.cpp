/*
 * Drives small physics scenes step by step and checks what comes out: contact and trigger hooks,
 * collision filters, ray and point queries, material effects, and the agreement between transforms
 * and bodies. Tests build objects with the fixture's helpers, advance them with Step or Frame, and
 * read back poses, bounds and the events kept by HookRecorder. Data runs both ways: a transform
 * moved by code reaches its body at the next step or raycast, and after a step, once the hooks
 * have run, the body's pose goes back into the transform. Expected numbers rest on a fixed step of
 * 0.02 s and a gravity of 9.81.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/physics/PhysicsScene.h"

namespace Tamberlo::Engine::Testing {
namespace {

using Physics2DTest = PhysicsScene;

// The load of one contact is spread over its points in no fixed proportion, so only the sum can be
// compared with a weight or a momentum. An end event has no points and sums to 0.
float SummedNormalImpulse(const Contact2D& c) {
    float sum = 0.0f;
    for (const ContactPoint2D& p : c.contacts) sum += p.normalImpulse;
    return sum;
}

// Compares addresses, not settings: a second instance with the same gravity would fail here,
// because its pairs and ignore lists would be separate from those of the first.
TEST_F(Physics2DTest, OfAddsOneSystemPerRuntime) {
    Physics2D& first = Physics2D::Of(runtime);
    EXPECT_EQ(&first, &Physics2D::Of(runtime));
    EXPECT_EQ(&first, runtime.GetSystem<Physics2D>());
    EXPECT_FLOAT_EQ(first.gravity().y, -9.81f);
}

// The box straddles a vertex of the chain, so two chain segments touch it: still one begin, and
// the impulses of both count.
TEST_F(Physics2DTest, RestingBoxReportsOneBeginWithWeightTimesStepAsImpulse) {
    GameObject& ground = Object("Ground", {0.0f, 0.0f});
    ground.AddComponent<EdgeCollider2D>().SetPoints({{-5.0f, 0.0f}, {0.0f, 0.0f}, {5.0f, 0.0f}});
    auto& groundHooks = ground.AddComponent<HookRecorder>();
    Rigidbody2D& box = Box("Box", {0.0f, 0.5f});
    auto& boxHooks = box.gameObject().AddComponent<HookRecorder>();
    const float mass = box.mass();
    // The impulse expected below is mass times gravity times step, about 1 * 9.81 * 0.02 = 0.196,
    // so a wrong mass should stop the test here and not show up as a wrong impulse.
    ASSERT_NEAR(mass, 1.0f, 1e-4f);

    Step();
    ASSERT_EQ(boxHooks.Count("begin"), 1);
    ASSERT_EQ(groundHooks.Count("begin"), 1);
    // This refers to an entry in the recorder's event list, so it is read before the later steps
    // get a chance to append to that list.
    const Contact2D& seenByBox = boxHooks.events[0].contact;
    EXPECT_GE(seenByBox.contacts.size(), 2u);
    EXPECT_NEAR(SummedNormalImpulse(seenByBox), mass * 9.81f * dt(), 0.03f * mass * 9.81f * dt());
    // Mind the names: otherCollider is the receiver's own collider, while rigidbody belongs to the
    // opposite side. It is null here because the ground has no Rigidbody2D, and it is the box in
    // the ground's view below.
    EXPECT_EQ(seenByBox.otherCollider, box.GetComponent<Collider2D>());
    EXPECT_EQ(seenByBox.rigidbody, nullptr);
    EXPECT_EQ(boxHooks.events[0].other, "Ground");
    for (const ContactPoint2D& p : seenByBox.contacts) EXPECT_GT(p.normal.y, 0.99f);  // from ground to box

    // Both sides describe the same touch, so the impulses agree, but each side gets the normal
    // pointing towards itself: up for the box, down for the ground.
    const Contact2D& seenByGround = groundHooks.events[0].contact;
    EXPECT_EQ(seenByGround.rigidbody, &box);
    EXPECT_NEAR(SummedNormalImpulse(seenByGround), SummedNormalImpulse(seenByBox), 1e-6f);
    for (const ContactPoint2D& p : seenByGround.contacts) EXPECT_LT(p.normal.y, -0.99f);

    Step(100);  // long enough for the box to fall asleep
    // Falling asleep must not look like separation. The counts stay at one begin and no end
    // although the pair brings no news for many steps.
    EXPECT_EQ(boxHooks.Count("begin"), 1);
    EXPECT_EQ(boxHooks.Count("end"), 0);
    EXPECT_EQ(groundHooks.Count("begin"), 1);
    EXPECT_NEAR(box.position().y, 0.5f, 0.03f);
}

TEST_F(Physics2DTest, ContactEndsOnceWhenTheBodyIsLiftedAway) {
    Ground("Ground", -5.0f, 5.0f);
    Rigidbody2D& box = Box("Box", {0.0f, 0.5f});
    auto& hooks = box.gameObject().AddComponent<HookRecorder>();
    Step(5);
    // A teleport through the transform, not a push: the next step moves the body there, finds the
    // shapes apart and ends the contact.
    box.transform().SetPosition({0.0f, 5.0f, 0.0f});
    Step(3);
    // Three steps from y = 5 cost the box only a few centimetres, so it cannot land again and a
    // second begin would be a false one.
    EXPECT_EQ(hooks.Count("begin"), 1);
    EXPECT_EQ(hooks.Count("end"), 1);
    // An end carries no points, so a hook that reads the first point must check for an empty list.
    EXPECT_TRUE(hooks.events.back().contact.contacts.empty());
}

// Pairs are only tidied up in steps that bring an event: a pair that sat still for many steps,
// whether it ended there or not, must still begin afresh when its colliders meet again.
TEST_F(Physics2DTest, PairsQuietForManyStepsEndAndBeginAgain) {
    struct Case {
        const char* name;
        bool trigger;
        const char* beginKind;
        const char* endKind;
    } cases[] = {{"contact", false, "begin", "end"}, {"trigger", true, "enter", "exit"}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 20.0f;  // apart, so that the cases never touch
        GameObject& pad = Object(std::string("Pad ") + c.name, {x, 0.0f});
        auto& padCollider = pad.AddComponent<BoxCollider2D>();
        // The pad reaches up to y = 0.5. The solid case puts the box at y = 1, just resting on
        // top, while the trigger case puts it at y = 0, inside the pad, where it needs zero
        // gravity to stay.
        padCollider.SetSize({4.0f, 1.0f});
        padCollider.SetIsTrigger(c.trigger);
        auto& padHooks = pad.AddComponent<HookRecorder>();
        Rigidbody2D& box = Box(std::string("Box ") + c.name, {x, c.trigger ? 0.0f : 1.0f});
        box.SetGravityScale(c.trigger ? 0.0f : 1.0f);
        auto& boxHooks = box.gameObject().AddComponent<HookRecorder>();
        // Round 1 expects one begin and no end before the lift, then one end. Round 2 expects two
        // begins and one end, then two ends. A pair forgotten too early or kept too long breaks
        // one of these counts.
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            box.transform().SetPosition({x, c.trigger ? 0.0f : 1.0f, 0.0f});
            // The teleport sets only the pose. Clearing the velocity as well makes both rounds
            // start from the same state of rest.
            box.SetVelocity({0.0f, 0.0f});
            Step(40);  // resting (or floating) together: no event after the first step
            EXPECT_EQ(padHooks.Count(c.beginKind), round);
            EXPECT_EQ(boxHooks.Count(c.beginKind), round);
            EXPECT_EQ(padHooks.Count(c.endKind), round - 1);
            box.transform().SetPosition({x, 10.0f, 0.0f});
            // Without gravity the box hangs at y = 10 for the whole time apart, so the end is
            // caused by the lift alone and nothing brings the two together early.
            box.SetGravityScale(0.0f);
            box.SetVelocity({0.0f, 0.0f});
            Step(40);  // apart
            EXPECT_EQ(padHooks.Count(c.endKind), round);
            EXPECT_EQ(boxHooks.Count(c.endKind), round);
            // The solid case needs its weight back before the next round, or the box would merely
            // hover at the surface of the pad.
            box.SetGravityScale(c.trigger ? 0.0f : 1.0f);
        }
        // The two rounds finish apart, so the last thing the pad heard must be an end that names
        // the box.
        ASSERT_FALSE(padHooks.events.empty());
        EXPECT_EQ(padHooks.events.back().kind, c.endKind);
        EXPECT_EQ(padHooks.events.back().other, box.gameObject().name());
    }
}

TEST_F(Physics2DTest, ImpactImpulseOfAFallingBoxMatchesItsMomentum) {
    Ground("Ground", -5.0f, 5.0f);
    Rigidbody2D& box = Box("Box", {0.0f, 3.0f});
    auto& hooks = box.gameObject().AddComponent<HookRecorder>();
    float approach = 0.0f;
    // The velocity is taken inside the hook, as the hook receives it. After the step the box has
    // been stopped by the ground and its own velocity no longer tells the impact speed.
    hooks.onBegin = [&](const Contact2D& c) { approach = c.relativeVelocity.y; };
    // The step limit turns a contact that never comes into a failed assertion instead of an
    // endless loop. The fall of 2.5 m takes about 0.7 s, some 36 steps.
    for (int i = 0; i < 100 && hooks.Count("begin") == 0; ++i) Step();
    ASSERT_EQ(hooks.Count("begin"), 1);
    // Seen from the falling box, the still ground comes up at the impact speed (about 7 m/s).
    EXPECT_GT(approach, 5.0f);
    // Stopping 1 kg at about 7 m/s takes an impulse of about 7. Asking for 80 percent of that,
    // about 5.6, leaves room for the solver yet is far above the 0.196 of mere resting weight.
    EXPECT_GT(SummedNormalImpulse(hooks.events[0].contact), 0.8f * box.mass() * approach);
}

TEST_F(Physics2DTest, HooksReachTheColliderObjectAndItsBodyObject) {
    Ground("Ground", -5.0f, 5.0f);
    GameObject& car = Object("Car", {0.0f, 1.0f});
    // The car has a body but no collider, and the bumper below it has a collider but no body. The
    // collider therefore attaches to the ancestor's body, and one contact has to be told to two
    // different objects.
    car.AddComponent<Rigidbody2D>();
    auto& carHooks = car.AddComponent<HookRecorder>();
    // Object takes world positions even for a child, so the bumper starts at y = 0.5, at ground
    // level, and not half a metre above the car.
    GameObject& bumper = Object("Bumper", {0.0f, 0.5f}, 0.0f, &car.transform());
    bumper.AddComponent<BoxCollider2D>();
    auto& bumperHooks = bumper.AddComponent<HookRecorder>();
    ASSERT_EQ(bumper.GetComponent<Collider2D>()->attachedRigidbody(), car.GetComponent<Rigidbody2D>());
    Step(40);
    // Each object hears of the contact once. Delivery to both the collider's object and the body's
    // object must not double up on either.
    EXPECT_EQ(carHooks.Count("begin"), 1);
    EXPECT_EQ(bumperHooks.Count("begin"), 1);
}

// One way for a ball to stop touching a trigger without moving out of it. The name becomes part of
// the test's name, so it must be unique and use characters that GoogleTest accepts.
struct TriggerExitCase {
    const char* name;
    std::function<void(Runtime&, GameObject& zone, GameObject& ball)> leave;
};

class TriggerExitTest : public PhysicsScene, public ::testing::WithParamInterface<TriggerExitCase> {};

TEST_P(TriggerExitTest, LeavingByDisableOrDestroySendsOneExit) {
    GameObject& zone = Object("Zone", {0.0f, 0.0f});
    zone.AddComponent<BoxCollider2D>().SetSize({4.0f, 4.0f});
    zone.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto& zoneHooks = zone.AddComponent<HookRecorder>();
    Rigidbody2D& ball = Ball("Ball", {0.0f, 0.0f});
    // Weightless in the middle of the zone, the ball would stay inside for good, so any exit must
    // come from the case's own action.
    ball.SetGravityScale(0.0f);
    Step(2);
    // The exit can only be tested once the pair exists, so a missing enter stops the test before
    // the action runs.
    ASSERT_EQ(zoneHooks.Count("enter"), 1);

    GetParam().leave(runtime, zone, ball.gameObject());
    // Several steps, because a plain Destroy takes effect later than DestroyImmediate, and because
    // a repeated exit or a second enter might arrive only in a later step.
    Step(5);
    EXPECT_EQ(zoneHooks.Count("enter"), 1);
    EXPECT_EQ(zoneHooks.Count("exit"), 1);
    // The recorder keeps the name as text, so it can be compared even in the cases where the ball
    // itself has been destroyed.
    EXPECT_EQ(zoneHooks.events.back().other, "Ball");
}

// Disabling the body while its collider stays enabled is the subtle case: the ball turns static
// inside a static zone. Box2D makes no contact unless one of the bodies is dynamic, so the old
// pair must exit and no new enter may follow.
INSTANTIATE_TEST_SUITE_P(
    Physics2DTest, TriggerExitTest,
    ::testing::Values(
        TriggerExitCase{"BallColliderDisabled",
                        [](Runtime&, GameObject&, GameObject& ball) { ball.GetComponent<Collider2D>()->SetEnabled(false); }},
        TriggerExitCase{"BallDeactivated", [](Runtime&, GameObject&, GameObject& ball) { ball.SetActive(false); }},
        TriggerExitCase{"BallDestroyed", [](Runtime& r, GameObject&, GameObject& ball) { r.Destroy(ball); }},
        TriggerExitCase{"BallDestroyedAtOnce", [](Runtime& r, GameObject&, GameObject& ball) { r.DestroyImmediate(ball); }},
        TriggerExitCase{"BodyDisabledLeavesStaticCollider",
                        [](Runtime&, GameObject&, GameObject& ball) { ball.GetComponent<Rigidbody2D>()->SetEnabled(false); }},
        TriggerExitCase{"ZoneColliderDisabled",
                        [](Runtime&, GameObject& zone, GameObject&) { zone.GetComponent<Collider2D>()->SetEnabled(false); }}),
    [](const ::testing::TestParamInfo<TriggerExitCase>& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, BodyFallingThroughATriggerEntersAndExitsOnce) {
    GameObject& zone = Object("Zone", {0.0f, 0.0f});
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetSize({4.0f, 1.0f});
    box.SetIsTrigger(true);
    auto& zoneHooks = zone.AddComponent<HookRecorder>();
    Rigidbody2D& ball = Ball("Ball", {0.0f, 3.0f}, 0.25f);
    auto& ballHooks = ball.gameObject().AddComponent<HookRecorder>();
    Step(100);
    // Two seconds of free fall carry the ball far below the zone, whose lower edge is at y = -0.5.
    // This also shows that the trigger did not hold it up.
    ASSERT_LT(ball.position().y, -3.0f);
    EXPECT_EQ(zoneHooks.Count("enter"), 1);
    EXPECT_EQ(zoneHooks.Count("exit"), 1);
    EXPECT_EQ(ballHooks.Count("enter"), 1);
    EXPECT_EQ(ballHooks.Count("exit"), 1);
    EXPECT_EQ(ballHooks.events[0].other, "Zone");
    EXPECT_EQ(zoneHooks.Count("begin"), 0);  // a trigger never reports contacts
}

TEST_F(Physics2DTest, DisablingTheEnteringColliderInsideTheEnterHookSendsTheExit) {
    GameObject& zone = Object("Zone", {0.0f, 0.0f});
    zone.AddComponent<BoxCollider2D>().SetSize({4.0f, 1.0f});
    zone.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto& zoneHooks = zone.AddComponent<HookRecorder>();
    // Disabling the collider tears down its shape while the enter for that very pair is still
    // being delivered. The pair must already be on record by then, or its exit would be lost.
    zoneHooks.onEnter = [](Collider2D& other) { other.SetEnabled(false); };
    Ball("Ball", {0.0f, 1.0f}, 0.25f);
    Step(60);
    EXPECT_EQ(zoneHooks.Count("enter"), 1);
    // One exit and no new enter: the ball, now without a collider, falls on through the zone
    // unnoticed.
    EXPECT_EQ(zoneHooks.Count("exit"), 1);
}

struct DestroyCase {
    const char* name;
    // True destroys the object inside its own hook, while delivery is still running. False only
    // marks it, so it lives on until the runtime carries out the request.
    bool immediate;
    int framesPerCall;  // several fixed steps in one frame keep the doomed object alive for a while
};

class DestroyInHookTest : public PhysicsScene, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInHookTest, DestroyingInContactBeginIsSafeAndEndsDelivery) {
    const DestroyCase& param = GetParam();
    GameObject& ground = Ground("Ground", -5.0f, 5.0f).gameObject();
    auto& groundHooks = ground.AddComponent<HookRecorder>();
    Rigidbody2D& crate = Box("Crate", {0.0f, 2.0f});
    GameObject& crateObject = crate.gameObject();
    // The Ref becomes empty when the object dies, so the test can ask for its state afterwards
    // without touching the plain reference, which is then invalid.
    Ref<GameObject> crateRef(&crateObject);
    auto& crateHooks = crateObject.AddComponent<HookRecorder>();
    int begins = 0;
    // The hook destroys the object that owns the recorder now running it. The counter lives in the
    // test, outside the crate, so it can still be read at the end.
    crateHooks.onBegin = [&](const Contact2D&) {
        ++begins;
        if (param.immediate)
            runtime.DestroyImmediate(crateObject);
        else
            runtime.Destroy(crateObject);
    };
    // One call covers one or five fixed steps. The crate falls 1.5 m in about 0.55 s, so 30
    // single-step frames, 0.6 s, are just enough for it to land.
    for (int i = 0; i < 30; ++i) runtime.Frame(dt() * static_cast<float>(param.framesPerCall));
    // Even when more steps follow in the same frame, the doomed crate may not be told of the
    // landing twice.
    EXPECT_EQ(begins, 1);
    EXPECT_FALSE(crateRef.get());
    // Whether the ground hears of the landing depends on which side is told first: if the crate
    // goes at once, before the ground's turn, the ground may hear nothing. So zero is allowed as
    // well as one.
    EXPECT_LE(groundHooks.Count("begin"), 1);
    // Whatever the order was, a begin that the ground did hear must be closed by an end, or it
    // would go on counting a crate that no longer exists.
    EXPECT_EQ(groundHooks.Count("end"), groundHooks.Count("begin"));
    // Begins and ends together make up the whole list, so no other kind of event slipped in.
    EXPECT_EQ(groundHooks.Count("begin") + groundHooks.Count("end"), static_cast<int>(groundHooks.events.size()));
}

INSTANTIATE_TEST_SUITE_P(Physics2DTest, DestroyInHookTest,
                         ::testing::Values(DestroyCase{"AtFrameEnd", false, 1}, DestroyCase{"AtFrameEndManySteps", false, 5},
                                           DestroyCase{"Immediately", true, 1}),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

TEST_F(Physics2DTest, IgnoreCollisionLetsABodyFallThroughTheGround) {
    EdgeCollider2D& ground = Ground("Ground", -10.0f, 10.0f);
    Rigidbody2D& ghost = Box("Ghost", {-2.0f, 1.0f});
    Rigidbody2D& solid = Box("Solid", {2.0f, 1.0f});
    physics().IgnoreCollision(*ghost.GetComponent<Collider2D>(), ground);
    // Set as (ghost, ground) but asked as (ground, ghost): the ignored pair has no order. The
    // solid box checks that the entry concerns this pair and not the ground as a whole.
    EXPECT_TRUE(physics().GetIgnoreCollision(ground, *ghost.GetComponent<Collider2D>()));
    EXPECT_FALSE(physics().GetIgnoreCollision(ground, *solid.GetComponent<Collider2D>()));
    Step(60);
    // Free fall for 1.2 s takes the ghost about 7 m down, well past the limit of -3, while the
    // solid box stops with its centre half a metre above the ground.
    EXPECT_LT(ghost.position().y, -3.0f);
    EXPECT_NEAR(solid.position().y, 0.5f, 0.05f);
}

TEST_F(Physics2DTest, IgnoringAContactInProgressEndsItAndRestoringBringsItBack) {
    EdgeCollider2D& ground = Ground("Ground", -10.0f, 10.0f);
    auto& hooks = ground.gameObject().AddComponent<HookRecorder>();
    Rigidbody2D& box = Box("Box", {0.0f, 0.5f});
    Step(3);
    ASSERT_EQ(hooks.Count("begin"), 1);
    // The filter changes under a contact that already exists. It must be looked at again and
    // ended, not merely kept from starting anew.
    physics().IgnoreCollision(*box.GetComponent<Collider2D>(), ground);
    Step(2);
    EXPECT_EQ(hooks.Count("end"), 1);
    physics().IgnoreCollision(*box.GetComponent<Collider2D>(), ground, false);
    // The box sank a little while the pair was ignored. Putting it back at rest height and
    // stopping it makes the second begin depend on the restored filter and not on how deep it had
    // got.
    box.transform().SetPosition({0.0f, 0.5f, 0.0f});
    box.SetVelocity({0.0f, 0.0f});
    Step(3);
    EXPECT_EQ(hooks.Count("begin"), 2);
}

TEST_F(Physics2DTest, LayerCollisionMatrixSeparatesLayersAndFollowsLayerChanges) {
    Ground("Ground", -10.0f, 10.0f, 0.0f, LayerMask::Layer01);
    physics().IgnoreLayerCollision(LayerMask::Layer01, LayerMask::Vehicle);
    // Asked with the layers swapped, since the matrix is symmetric.
    EXPECT_TRUE(physics().GetIgnoreLayerCollision(LayerMask::Vehicle, LayerMask::Layer01));
    Rigidbody2D& vehicle = Box("Vehicle", {-2.0f, 1.0f});
    // The layer is set after the box was created with its collider, so the filter has to pick up
    // the change before the first step.
    vehicle.gameObject().SetLayer(LayerMask::Vehicle);
    Rigidbody2D& crate = Box("Crate", {2.0f, 1.0f});
    Step(60);
    EXPECT_LT(vehicle.position().y, -3.0f);
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f);

    crate.gameObject().SetLayer(LayerMask::Vehicle);
    // The crate has been lying still and may be asleep. Box2D does not re-examine the contacts of
    // sleeping bodies, so without the wake-up it could stay on ground that no longer holds it.
    crate.WakeUp();
    Step(60);
    EXPECT_LT(crate.position().y, -3.0f);
    // Layers are bits of a 32-bit mask, so 0 to 31 are valid. These two calls try the nearest
    // values on either side, 32 and -1.
    EXPECT_THROW(physics().IgnoreLayerCollision(32, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(physics().GetIgnoreLayerCollision(0, -1), ArgumentOutOfRangeError);
}

TEST_F(Physics2DTest, RaycastFindsOnlyTheGroundOfTheAskedLayers) {
    EdgeCollider2D& route = Ground("Route", -10.0f, 10.0f, 0.0f, LayerMask::Layer01);
    EdgeCollider2D& backdrop = Ground("Backdrop", -10.0f, 10.0f, 1.0f, LayerMask::Layer02);
    GameObject& zone = Object("Zone", {0.0f, 3.0f});
    zone.SetLayer(LayerMask::Layer01);
    // The trigger lies straight in the path of the ray and on the same layer as the route, so only
    // its being a trigger keeps it out of the results.
    zone.AddComponent<BoxCollider2D>().SetIsTrigger(true);

    struct Case {
        std::uint32_t mask;
        Collider2D* expected;
        float distance;
    } cases[] = {
        {LayerMask::GetMask({"Layer_01"}), &route, 5.0f},
        {LayerMask::GetMask({"Layer_02"}), &backdrop, 4.0f},
        {LayerMask::GetMask({"Layer_01", "Layer_02"}), &backdrop, 4.0f},
        {LayerMask::GetMask({"Layer_03"}), nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        // The direction has length 2 on purpose: distances must come out in world units, whatever
        // the length of the vector. From y = 5 the route is 5 away and the backdrop, at y = 1, is
        // 4 away.
        const RaycastHit2D hit = physics().Raycast({0.0f, 5.0f}, {0.0f, -2.0f}, 10.0f, c.mask);
        EXPECT_EQ(hit.collider, c.expected) << "mask " << c.mask;
        if (!c.expected) {
            EXPECT_FALSE(hit);
            continue;
        }
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.y, 5.0f - c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        // The fraction is measured against the longest allowed distance: 5 of 10 gives 0.5 for the
        // route, 4 of 10 gives 0.4 for the backdrop.
        EXPECT_NEAR(hit.fraction, c.distance / 10.0f, 1e-4f);
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
    // A ray of 4.5 from y = 5 ends at y = 0.5, short of the route at 0. The backdrop at 1 is
    // within reach but not in the mask.
    EXPECT_FALSE(physics().Raycast({0.0f, 5.0f}, {0.0f, -1.0f}, 4.5f, LayerMask::GetMask({"Layer_01"})));
    EXPECT_FALSE(physics().Raycast({0.0f, 5.0f}, {0.0f, 1.0f}, 100.0f, LayerMask::Everything));
}

TEST_F(Physics2DTest, RaycastRejectsMeaninglessArguments) {
    // A ray without a direction, with NaN in it or with a negative length is an error of the
    // caller and throws. A length of zero is legal and simply hits nothing in this empty scene.
    EXPECT_THROW(physics().Raycast({0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(physics().Raycast({0.0f, 0.0f}, {NAN, 1.0f}, 1.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(physics().Raycast({0.0f, 0.0f}, {0.0f, -1.0f}, -1.0f), ArgumentOutOfRangeError);
    EXPECT_FALSE(physics().Raycast({0.0f, 0.0f}, {0.0f, -1.0f}, 0.0f));
}

TEST_F(Physics2DTest, RaycastSeesAStaticColliderMovedThisFrame) {
    EdgeCollider2D& ground = Ground("Ground", -1.0f, 1.0f);
    ground.transform().SetPosition({20.0f, 0.0f, 0.0f});
    // There is no step between the move and the query, so the raycast itself has to bring moved
    // colliders up to date. The second ray checks that nothing is left at the old place.
    const RaycastHit2D hit = physics().Raycast({20.0f, 2.0f}, {0.0f, -1.0f});
    EXPECT_EQ(hit.collider, &ground);
    EXPECT_FALSE(physics().Raycast({0.0f, 2.0f}, {0.0f, -1.0f}));
}

TEST_F(Physics2DTest, OverlapPointFindsSolidCollidersOnly) {
    GameObject& crate = Object("Crate", {3.0f, 0.0f});
    auto& box = crate.AddComponent<BoxCollider2D>();
    GameObject& zone = Object("Zone", {-3.0f, 0.0f});
    zone.AddComponent<BoxCollider2D>().SetIsTrigger(true);
    EXPECT_EQ(physics().OverlapPoint({3.2f, 0.2f}), &box);
    // The crate still has the layer it was created with, so a mask of Layer05 alone must hide it
    // although the point lies inside.
    EXPECT_EQ(physics().OverlapPoint({3.2f, 0.2f}, LayerMask::Bit(LayerMask::Layer05)), nullptr);
    // This is the centre of the trigger, so the null comes from the trigger flag and not from a
    // missed point.
    EXPECT_EQ(physics().OverlapPoint({-3.0f, 0.0f}), nullptr);
    EXPECT_EQ(physics().OverlapPoint({0.0f, 0.0f}), nullptr);
}

class TransformSyncTest : public PhysicsScene {};

TEST_F(TransformSyncTest, TransformMovedByCodeMovesItsBodyAtTheNextStep) {
    // The order of types matters: the bodies all end at the same spot. The dynamic one goes first,
    // while nothing is there to push it, and contacts cannot push the kinematic and static ones
    // that follow.
    for (RigidbodyType2D type : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic, RigidbodyType2D::Static}) {
        Rigidbody2D& body = Box(std::string("Body") + ToString(type), {0.0f, 0.0f});
        body.SetBodyType(type);
        body.SetGravityScale(0.0f);
        // A first step settles body and transform on a common pose, so the change below is seen as
        // a move and not as the starting pose.
        Step();
        body.transform().SetPosition({5.0f, 6.0f, 2.0f});
        body.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
        Step();
        EXPECT_NEAR(body.position().x, 5.0f, 1e-4f) << ToString(type);
        EXPECT_NEAR(body.position().y, 6.0f, 1e-4f) << ToString(type);
        EXPECT_NEAR(body.rotation(), 30.0f, 1e-3f) << ToString(type);
        EXPECT_NEAR(body.GetComponent<Collider2D>()->bounds().center().x, 5.0f, 1e-3f);
        // The simulation is flat and knows no depth, so writing a pose back must leave z as the
        // code set it.
        EXPECT_FLOAT_EQ(body.transform().position().z, 2.0f);
    }
}

TEST_F(TransformSyncTest, MovingAParentMovesTheBodyBelowIt) {
    GameObject& rig = Object("Rig", {0.0f, 0.0f});
    GameObject& child = Object("Child", {1.0f, 0.0f}, 0.0f, &rig.transform());
    auto& rb = child.AddComponent<Rigidbody2D>();
    rb.SetGravityScale(0.0f);
    child.AddComponent<CircleCollider2D>();
    Step();
    // Only the parent is touched. The child keeps its local offset of 1, so its world position
    // becomes 10 + 1 = 11, and the body must notice that although nobody wrote to the child.
    rig.transform().SetPosition({10.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(rb.position().x, 11.0f, 1e-4f);
}

// A body below another body (a wheel object under the chassis object) sees its transform moved
// by the parent's write-back; that must not count as a move by code.
TEST_F(TransformSyncTest, BodyBelowAMovingBodyKeepsItsOwnPose) {
    Rigidbody2D& parent = Ball("Parent", {0.0f, 10.0f});
    // The child starts at the world position (3, 20), away from the parent's path, so the two
    // never collide and a changed pose can only come from the hierarchy.
    GameObject& childObject = Object("Child", {3.0f, 20.0f}, 0.0f, &parent.transform());
    auto& child = childObject.AddComponent<Rigidbody2D>();
    childObject.AddComponent<CircleCollider2D>();
    child.SetGravityScale(0.0f);
    Step(60);  // the weightless child falls asleep while its parent keeps falling
    EXPECT_LT(parent.position().y, 4.0f);  // about 7 m in 1.2 s
    EXPECT_FALSE(child.IsAwake());
    EXPECT_NEAR(child.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(child.position().y, 20.0f, 1e-4f);
    // The transform must agree with the body too. As the parent falls about 7 m, the child's local
    // offset has to grow by the same amount to keep the world position at 20.
    EXPECT_NEAR(childObject.transform().position().y, 20.0f, 1e-3f);
}

// A body put under another body after both have been stepped is written after its new parent:
// were it written first, the parent's write-back would drag it along, and the next step would take
// that as a move by code.
TEST_F(TransformSyncTest, BodyReparentedUnderAMovingBodyKeepsItsOwnPose) {
    // The child is made before its later parent, so writing the poses in order of creation would
    // put the child first, which is the wrong way round once it has been reparented.
    GameObject& childObject = Object("Child", {3.0f, 20.0f});
    auto& child = childObject.AddComponent<Rigidbody2D>();
    childObject.AddComponent<CircleCollider2D>();
    child.SetGravityScale(0.0f);
    Rigidbody2D& parent = Ball("Parent", {0.0f, 10.0f});
    Step(5);
    // With no second argument SetParent keeps the world pose, so the reparenting itself is no
    // move. Other tests pass false to keep the local pose instead.
    childObject.transform().SetParent(&parent.transform());
    Step(40);
    // In 45 steps the parent drops about 4.1 m, from 10 to just under 6, which proves that it was
    // moving while the child stayed put.
    EXPECT_LT(parent.position().y, 6.0f);
    EXPECT_NEAR(child.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(child.position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(childObject.transform().position().y, 20.0f, 1e-3f);
}

TEST_F(TransformSyncTest, StaticColliderFollowsItsTransform) {
    EdgeCollider2D& ground = Ground("Ground", -1.0f, 1.0f);
    Step();
    ground.transform().SetPosition({10.0f, -1.0f, 0.0f});
    Rigidbody2D& box = Box("Box", {10.0f, 1.0f}, {0.5f, 0.5f});
    Step(60);
    // The ground line now lies at y = -1 and the box is 0.5 high, so its centre comes to rest at
    // -1 + 0.25 = -0.75.
    EXPECT_NEAR(box.position().y, -0.75f, 0.05f);
    // Following the transform does not give the collider a Rigidbody2D: to callers it stays
    // unattached.
    EXPECT_EQ(ground.attachedRigidbody(), nullptr);
}

TEST_F(TransformSyncTest, DynamicBodyWritesItsPoseIntoTheTransform) {
    Rigidbody2D& ball = Ball("Ball", {0.0f, 10.0f});
    ball.transform().SetPosition({0.0f, 10.0f, -3.0f});
    ball.SetAngularVelocity(90.0f);
    Step(25);
    const glm::vec3 p = ball.transform().position();
    EXPECT_NEAR(p.y, ball.position().y, 1e-5f);
    EXPECT_LT(p.y, 9.0f);  // fallen about 1.2 m in 0.5 s
    EXPECT_FLOAT_EQ(p.z, -3.0f);
    // The body's rotation counts on past a full turn and may be negative, while angleZ stays
    // within one turn. Adding 360 before the fmod brings angles above -360 into that range; here
    // it is 90 degrees/s for 0.5 s, so 45.
    EXPECT_NEAR(ball.transform().angleZ(), std::fmod(ball.rotation() + 360.0f, 360.0f), 1e-2f);
}

// A body's written pose is remembered as the transform then reports it. Under a turned, scaled
// parent that is not quite the pose written (the round trip through the parent's matrix rounds),
// so touching the parent without moving it must leave the body on the very course, bit for bit,
// of the same world where nobody touches it.
TEST(WrittenPoseTest, TouchingAParentThatStaysPutLeavesTheBodysCourse) {
    struct Course {
        std::vector<glm::vec2> positions;
        std::vector<float> rotations;
    };
    // Each call builds its own Runtime, so the two flights share no state and may differ only
    // through the touch.
    const auto fly = [](bool touchParent, bool parentAtRoot) {
        Runtime runtime;
        GameObject& grand = runtime.CreateGameObject("Grand");
        grand.transform().SetPosition({1.25f, 0.5f, 0.0f});
        GameObject& parent = runtime.CreateGameObject("Parent");
        // The false keeps local values on reparenting, and the world pose is set afterwards, so
        // both variants start from the same place. Below Grand, though, the pose passes through
        // one more matrix and rounds differently.
        if (!parentAtRoot) parent.transform().SetParent(&grand.transform(), false);
        parent.transform().SetPosition({3.0f, -2.0f, 0.0f});
        parent.transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
        parent.transform().SetLocalScale({1.5f, 1.5f, 1.0f});
        GameObject& ball = runtime.CreateGameObject("Ball");
        ball.transform().SetParent(&parent.transform(), false);
        ball.transform().SetPosition({0.37f, 10.0f, 0.0f});
        auto& rb = ball.AddComponent<Rigidbody2D>();
        ball.AddComponent<CircleCollider2D>().SetRadius(0.25f);
        rb.SetVelocity({1.1f, 0.3f});
        rb.SetAngularVelocity(200.0f);
        Course course;
        for (int i = 0; i < 30; ++i) {
            runtime.Frame(runtime.time().fixedDeltaTime());
            // Assigning its own position marks the parent as changed without moving it, so the
            // ball's pose has to be compared again in each step. Accepting a rounded pose as a
            // move would let the error grow from step to step.
            if (touchParent) parent.transform().SetPosition(parent.transform().position());
            course.positions.push_back(rb.position());
            course.rotations.push_back(rb.rotation());
        }
        // Guards against an empty result: if poses were not written back at all, the two courses
        // would match as well.
        EXPECT_NEAR(ball.transform().position().y, rb.position().y, 1e-4f);
        return course;
    };
    for (const bool parentAtRoot : {true, false}) {
        SCOPED_TRACE(parentAtRoot ? "parent at the root" : "parent below another object");
        const Course untouched = fly(false, parentAtRoot);
        const Course touched = fly(true, parentAtRoot);
        // The ball really has to fly: from 10 it falls to about 8.4 in 0.6 s. A frozen ball would
        // make the comparisons below meaningless.
        ASSERT_LT(untouched.positions.back().y, 9.5f);
        // Exact comparison of floats is the point here, since a tolerance would hide the rounding
        // that this test is meant to catch.
        EXPECT_EQ(touched.positions, untouched.positions);
        EXPECT_EQ(touched.rotations, untouched.rotations);
    }
}

TEST_F(TransformSyncTest, TeleportInAHookIsNotOverwrittenByThatStepsPose) {
    Ground("Ground", -10.0f, 10.0f);
    Rigidbody2D& box = Box("Box", {0.0f, 2.0f});
    auto& hooks = box.gameObject().AddComponent<HookRecorder>();
    // The hook runs during the step, before poses are written back. A blind write afterwards would
    // put the box back on the ground.
    hooks.onBegin = [&](const Contact2D&) { box.transform().SetPosition({0.0f, 20.0f, 0.0f}); };
    for (int i = 0; i < 60 && hooks.Count("begin") == 0; ++i) Step();
    ASSERT_EQ(hooks.Count("begin"), 1);
    EXPECT_FLOAT_EQ(box.transform().position().y, 20.0f);
    // The transform won over the step's pose, and now the body must take it over. One step of
    // falling from 20 leaves it above 19.
    Step();
    EXPECT_GT(box.position().y, 19.0f);
}

// Physics keeps the pose it last wrote into a body's transform and compares later reads with it
// by position and angle: the same rotation written with other bits (q and -q) is no move, while a
// real turn or shift is, whichever way the comparison is reached.
struct RewriteCase {
    const char* name;
    std::function<void(Transform&)> rewrite;
    bool moved;  ///< the rewrite really moves the pose
};

// Two tests share these cases, one rewriting between steps and the other inside a hook. Half of
// them change only the stored bits and half change the pose.
std::vector<RewriteCase> RewriteCases() {
    return {
        {"same pose written again", [](Transform& t) { t.SetPosition(t.position()); }, false},
        {"same rotation, negated quaternion", [](Transform& t) { t.SetRotation(-t.rotation()); }, false},
        {"turned by 10 degrees",
         [](Transform& t) {
             // The extra turn is multiplied on the right and about z, so it adds to the present
             // angle whatever that is.
             t.SetRotation(t.rotation() * glm::angleAxis(glm::radians(10.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
         },
         true},
        {"shifted by 1 cm", [](Transform& t) { t.Translate({0.01f, 0.0f, 0.0f}); }, true},
    };
}

TEST_F(TransformSyncTest, RewrittenTransformReachesItsBodyOnlyWhenThePoseChanged) {
    float x = 0.0f;
    for (const RewriteCase& c : RewriteCases()) {
        SCOPED_TRACE(c.name);
        x += 10.0f;  // apart, so that the balls never touch
        Rigidbody2D& ball = Ball(std::string("Ball ") + c.name, {x, 0.0f});
        ball.SetGravityScale(0.0f);
        // Past a full turn: a body resynced from its transform would come back to 0..360.
        ball.SetAngularVelocity(4000.0f);
        Step(6);  // the pose physics compares with is one it wrote back
        // 4000 degrees/s over 6 steps of 0.02 s makes about 480. An angle above 360 can be told
        // from one read back from the transform, which would be about 120.
        ASSERT_GT(ball.rotation(), 360.0f);
        const float angle = ball.rotation();
        const glm::vec2 position = ball.position();
        c.rewrite(ball.transform());
        // Read after the rewrite and before the query, so it is the angle that the body has to
        // reach in the moved cases.
        const float wanted = ball.transform().angleZ();
        (void)physics().Raycast({50.0f, 50.0f}, {1.0f, 0.0f}, 1.0f);  // syncs moved transforms, no step
        if (c.moved) {
            // The body may count full turns that angleZ drops, so the difference is taken modulo
            // 360: 490 and 130 agree.
            EXPECT_LT(std::abs(std::remainder(ball.rotation() - wanted, 360.0f)), 1e-3f);
            EXPECT_NEAR(ball.position().x, ball.transform().position().x, 1e-6f);
        } else {
            // Not even the rounding of a degrees-to-radians trip reaches the body.
            EXPECT_EQ(ball.rotation(), angle);
            // Equality without tolerance: an unchanged pose must not be copied into the body at
            // all.
            EXPECT_EQ(ball.position(), position);
        }
    }
}

TEST_F(TransformSyncTest, HookRewritingTheTransformKeepsTheStepsPoseOnlyWhenThePoseChanged) {
    float x = 0.0f;
    for (const RewriteCase& c : RewriteCases()) {
        SCOPED_TRACE(c.name);
        x += 100.0f;  // each case on its own ground
        Ground(std::string("Ground ") + c.name, x - 10.0f, x + 10.0f);
        Rigidbody2D& box = Box(std::string("Box ") + c.name, {x, 2.0f});
        // The slow spin gives the body an angle worth comparing, so the turned case starts from an
        // odd rotation and not from zero.
        box.SetAngularVelocity(45.0f);
        auto& hooks = box.gameObject().AddComponent<HookRecorder>();
        glm::vec3 hookPosition{0.0f};
        float hookAngle = 0.0f;
        // While the hook runs, the transform still shows the pose from the end of the step before.
        // The hook notes what it left there, so that the check can tell whether the later write
        // replaced it.
        hooks.onBegin = [&](const Contact2D&) {
            c.rewrite(box.transform());
            hookPosition = box.transform().position();
            hookAngle = box.transform().angleZ();
        };
        for (int i = 0; i < 60 && hooks.Count("begin") == 0; ++i) Step();
        ASSERT_EQ(hooks.Count("begin"), 1);
        if (c.moved) {
            // The hook's pose must survive bit for bit, since nothing is written over a transform
            // that the hook has really moved.
            EXPECT_EQ(box.transform().position(), hookPosition);
            EXPECT_EQ(box.transform().angleZ(), hookAngle);
        } else {
            // The step moved the falling box on; its pose is written as after any step.
            EXPECT_NE(box.transform().position().y, hookPosition.y);
            EXPECT_NEAR(box.transform().position().y, box.position().y, 1e-5f);
        }
    }
}

TEST_F(Physics2DTest, GravityCanBeChangedAndWakesRestingBodies) {
    Ground("Ground", -10.0f, 10.0f);
    Rigidbody2D& box = Box("Box", {0.0f, 0.5f});
    Step(100);
    // The test means something only if the box is asleep, because Box2D does not apply gravity to
    // sleeping bodies.
    ASSERT_FALSE(box.IsAwake());
    physics().SetGravity({0.0f, 9.81f});
    EXPECT_FLOAT_EQ(physics().gravity().y, 9.81f);
    Step(30);
    // No WakeUp is called, so changing gravity has to wake the box itself. In 0.6 s it then rises
    // about 1.8 m, from 0.5 to 2.3.
    EXPECT_GT(box.position().y, 2.0f);
}

TEST_F(Physics2DTest, BouncinessComesFromTheSharedMaterial) {
    // The arguments are friction, then bounciness, as Ice and Grip in the friction test confirm:
    // rubber differs from the plain ball by its bounciness of 0.9.
    PhysicsMaterial2D& rubber = runtime.assets().Create<PhysicsMaterial2D>("Rubber", 0.4f, 0.9f);
    Ground("Ground", -10.0f, 10.0f);
    Rigidbody2D& dull = Ball("Dull", {-2.0f, 3.0f});
    Rigidbody2D& bouncy = Ball("Bouncy", {2.0f, 3.0f});
    bouncy.GetComponent<Collider2D>()->SetSharedMaterial(&rubber);
    float dullPeak = 0.0f, bouncyPeak = 0.0f;
    bool dullLanded = false, bouncyLanded = false;
    for (int i = 0; i < 150; ++i) {
        Step();
        // Peaks count only after the first landing; otherwise the starting height of 3 would be
        // the peak of both balls.
        dullLanded = dullLanded || dull.position().y < 0.6f;
        bouncyLanded = bouncyLanded || bouncy.position().y < 0.6f;
        if (dullLanded) dullPeak = std::max(dullPeak, dull.position().y);
        if (bouncyLanded) bouncyPeak = std::max(bouncyPeak, bouncy.position().y);
    }
    ASSERT_TRUE(dullLanded && bouncyLanded);
    EXPECT_LT(dullPeak, 0.7f);
    // A bounciness of 0.9 gives back about 0.9 * 0.9 = 0.81 of the drop. For a fall of some 2.5 m
    // that is about 2 m, so 1.5 leaves a wide margin.
    EXPECT_GT(bouncyPeak, 1.5f);
}

TEST_F(Physics2DTest, FrictionComesFromTheSharedMaterial) {
    PhysicsMaterial2D& ice = runtime.assets().Create<PhysicsMaterial2D>("Ice", 0.0f, 0.0f);
    PhysicsMaterial2D& grip = runtime.assets().Create<PhysicsMaterial2D>("Grip", 1.0f, 0.0f);
    Ground("Ground", -50.0f, 50.0f);
    Rigidbody2D& slider = Box("Slider", {-5.0f, 0.5f});
    Rigidbody2D& sticker = Box("Sticker", {5.0f, 0.5f});
    slider.GetComponent<Collider2D>()->SetSharedMaterial(&ice);
    sticker.GetComponent<Collider2D>()->SetSharedMaterial(&grip);
    // Both boxes first settle on the ground, so that friction acts from the moment they are given
    // their speed.
    Step(2);
    slider.SetVelocity({3.0f, 0.0f});
    sticker.SetVelocity({3.0f, 0.0f});
    Step(25);
    EXPECT_NEAR(slider.velocity().x, 3.0f, 0.05f);
    // Stopping from 3 m/s within 0.5 s needs at least 6 m/s^2, a friction of about 0.61. The
    // slider keeps its speed over the same time, so the material makes the difference.
    EXPECT_NEAR(sticker.velocity().x, 0.0f, 0.05f);
}

}  // namespace
}  // namespace Tamberlo::Engine::Testing

namespace Tamberlo::Engine::Testing {
namespace {

class StaticFollowTest : public PhysicsScene {};

struct ParentMoveCase {
    const char* name;
    // Receives the two ancestors but not the leaf with the collider, so a case cannot touch the
    // collider's own transform.
    std::function<void(GameObject& top, GameObject& middle)> move;
    glm::vec2 expectedCentre;  ///< of the collider two levels below top, after the move
};

// The collider sits on the grandchild; only an ancestor moves, so the collider's own transform is
// never touched by code.
TEST_F(StaticFollowTest, StaticColliderFollowsAMoveOfAnyAncestor) {
    // Each level adds a local offset of 1 in x, so the collider starts at x = 2. Moving top gives
    // 10 + 1 + 1 = 12, moving middle gives (-4 + 1, 3), a quarter turn carries (2, 0) to (0, 2),
    // and the new parent at y = -6 gives (2, -6).
    const ParentMoveCase cases[] = {
        {"top moved", [](GameObject& top, GameObject&) { top.transform().SetPosition({10.0f, 0.0f, 0.0f}); },
         {12.0f, 0.0f}},
        {"middle moved", [](GameObject&, GameObject& middle) { middle.transform().SetLocalPosition({-4.0f, 3.0f, 0.0f}); },
         {-3.0f, 3.0f}},
        {"top turned", [](GameObject& top, GameObject&) { top.transform().SetEulerAngles({0.0f, 0.0f, 90.0f}); },
         {0.0f, 2.0f}},
        {"middle put under another object",
         [](GameObject&, GameObject& middle) {
             GameObject& other = middle.runtime().CreateGameObject("Other");
             other.transform().SetPosition({0.0f, -6.0f, 0.0f});
             // The false keeps the local offset of 1, so middle jumps along with its new parent.
             // Keeping the world pose would move nothing and leave nothing to test.
             middle.transform().SetParent(&other.transform(), false);
         },
         {2.0f, -6.0f}},
    };
    for (const ParentMoveCase& c : cases) {
        GameObject& top = Object(std::string("Top ") + c.name, {0.0f, 0.0f});
        GameObject& middle = Object("Middle", {1.0f, 0.0f}, 0.0f, &top.transform());
        GameObject& leaf = Object("Leaf", {2.0f, 0.0f}, 0.0f, &middle.transform());
        middle.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        leaf.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        auto& box = leaf.AddComponent<BoxCollider2D>();
        box.SetSize({0.5f, 0.5f});
        // The collider gets its place before the ancestor moves. Without this step the test would
        // check only where it is first put, not whether it follows.
        Step();
        ASSERT_NEAR(box.bounds().center().x, 2.0f, 1e-4f) << c.name;
        c.move(top, middle);
        Step();
        EXPECT_NEAR(box.bounds().center().x, c.expectedCentre.x, 1e-4f) << c.name;
        EXPECT_NEAR(box.bounds().center().y, c.expectedCentre.y, 1e-4f) << c.name;
        EXPECT_EQ(box.attachedRigidbody(), nullptr) << c.name;
        runtime.DestroyImmediate(top);
    }
}

// A tile hides its elements by deactivating them; the tile may move meanwhile (or the elements
// come back elsewhere), and a shown element must be where its transform is, then keep following.
TEST_F(StaticFollowTest, ColliderShownAgainIsWhereItsTileMovedWhileItWasHidden) {
    GameObject& tile = Object("Tile", {0.0f, 0.0f});
    GameObject& fixed = Object("Fixed", {0.0f, 0.0f}, 0.0f, &tile.transform());
    GameObject& plank = Object("Plank", {3.0f, 1.0f}, 0.0f, &fixed.transform());
    auto& collider = plank.AddComponent<BoxCollider2D>();
    collider.SetSize({2.0f, 0.2f});
    Step();
    fixed.SetActive(false);
    // Hiding takes the shape away at once, without waiting for a step.
    EXPECT_EQ(collider.shapeCount(), 0);
    // The tile moves while there is no shape to follow it. The new place must be picked up when
    // the plank is shown, not lost because nobody listened.
    tile.transform().SetPosition({20.0f, -2.0f, 0.0f});
    Step(3);
    fixed.SetActive(true);
    Step();
    // The plank keeps its offset of (3, 1) from the tile, so it comes back at (20 + 3, -2 + 1) =
    // (23, -1).
    EXPECT_NEAR(collider.bounds().center().x, 23.0f, 1e-4f);
    EXPECT_NEAR(collider.bounds().center().y, -1.0f, 1e-4f);

    // A second move after the plank has come back: it must not only appear in the right place but
    // also follow again from there.
    tile.transform().SetPosition({40.0f, 0.0f, 0.0f});
    Step();
    EXPECT_NEAR(collider.bounds().center().x, 43.0f, 1e-4f);
    // The moved plank is solid where it now is.
    Rigidbody2D& box = Box("Box", {43.0f, 2.0f}, {0.4f, 0.4f});
    Step(60);
    // The plank is centred at y = 1 and 0.2 thick, so its top is at 1.1. The box is 0.4 high and
    // rests with its centre 0.2 above that.
    EXPECT_NEAR(box.position().y, 1.1f + 0.2f, 0.05f);
}

// Many colliders move in one step, queued in the order their transforms moved; their bodies must
// still be placed in the order the colliders were made, as a walk over all of them would.
TEST_F(StaticFollowTest, CollidersMovedTogetherAllFollowWhateverOrderTheyMovedIn) {
    std::vector<BoxCollider2D*> boxes;
    for (int i = 0; i < 6; ++i) {
        GameObject& go = Object("Block" + std::to_string(i), {static_cast<float>(i) * 2.0f, 0.0f});
        boxes.push_back(&go.AddComponent<BoxCollider2D>());
    }
    Step();
    // The moves come in the order 5, 3, 1 and then 0, 2, 4, which is neither the order of creation
    // nor its reverse. Odd blocks go up and even ones go down.
    for (int i = 5; i >= 0; i -= 2) boxes[static_cast<std::size_t>(i)]->transform().SetPosition({0.0f, 10.0f + i, 0.0f});
    for (int i = 0; i < 6; i += 2) boxes[static_cast<std::size_t>(i)]->transform().SetPosition({0.0f, -10.0f - i, 0.0f});
    Step();
    for (int i = 0; i < 6; ++i) {
        // A different height for each block reveals a mix-up between two of them: block 3 belongs
        // at 13 and block 4 at -14.
        const float expected = i % 2 ? 10.0f + i : -10.0f - i;
        EXPECT_NEAR(boxes[static_cast<std::size_t>(i)]->bounds().center().y, expected, 1e-4f) << i;
    }
}

TEST_F(StaticFollowTest, DestroyingAMovedColliderBeforeTheStepForgetsIt) {
    GameObject& go = Object("Doomed", {0.0f, 0.0f});
    go.AddComponent<BoxCollider2D>();
    GameObject& kept = Object("Kept", {5.0f, 0.0f});
    auto& keptBox = kept.AddComponent<BoxCollider2D>();
    Step();
    go.transform().SetPosition({1.0f, 1.0f, 0.0f});
    kept.transform().SetPosition({6.0f, 0.0f, 0.0f});
    // The collider dies after its move was noted and before the step that would use the note. The
    // step must not touch it, and the other moved collider must still be placed.
    runtime.DestroyImmediate(go);
    Step();
    EXPECT_NEAR(keptBox.bounds().center().x, 6.0f, 1e-4f);
}

// The layer of a collider that never moves is still read again before each step.
TEST_F(StaticFollowTest, LayerChangeOfAStillGroundReachesTheFilterAtTheNextStep) {
    EdgeCollider2D& ground = Ground("Ground", -10.0f, 10.0f, 0.0f, LayerMask::Layer01);
    // The rule is in force from the start but does not yet concern the ground, which is on
    // Layer01. Only the later change of layer makes it apply.
    physics().IgnoreLayerCollision(LayerMask::Layer02, LayerMask::Default);
    Rigidbody2D& box = Box("Box", {0.0f, 1.0f});
    Step(60);
    ASSERT_NEAR(box.position().y, 0.5f, 0.05f);
    ground.gameObject().SetLayer(LayerMask::Layer02);
    // After lying still the box may be asleep, and its contact would then not be filtered again.
    box.WakeUp();
    Step(30);
    // Half a second or so of free fall, 30 steps, takes the box from 0.5 down about 1.8 m to
    // roughly -1.3.
    EXPECT_LT(box.position().y, -1.0f);
}

class ContactBufferTest : public PhysicsScene {};

struct SeenContact {
    std::string kind;
    std::string other;
    std::size_t points;
    float impulse;
    // Compares all fields, the impulse exactly, so even a tiny difference between two falls counts
    // as a failure.
    bool operator==(const SeenContact&) const = default;
};

// The same fall twice: the second one runs on the pair, shape and point buffers the first one
// gave back, and must report exactly what the first reported.
TEST_F(ContactBufferTest, RepeatedFallsReportTheSameEventsAndImpulses) {
    Ground("Ground", -10.0f, 10.0f);
    Rigidbody2D& left = Box("Left", {-2.0f, 3.0f});
    Rigidbody2D& right = Ball("Right", {2.0f, 5.0f});
    std::vector<SeenContact> seen;
    for (Rigidbody2D* rb : {&left, &right}) {
        auto& hooks = rb->gameObject().AddComponent<HookRecorder>();
        // The body is captured by value because the loop variable ends with each pass, while the
        // list is shared by both hooks and so keeps the order in which they fired.
        hooks.onBegin = [&seen, rb](const Contact2D& c) {
            float impulse = 0.0f;
            for (const ContactPoint2D& p : c.contacts) impulse += p.normalImpulse;
            seen.push_back({"begin " + rb->gameObject().name(), c.gameObject().name(), c.contacts.size(), impulse});
        };
    }
    std::vector<std::vector<SeenContact>> falls;
    for (int fall = 0; fall < 3; ++fall) {
        // The hooks hold a reference to this list, so it is emptied and used again, and each
        // finished fall is copied out below.
        seen.clear();
        left.transform().SetPosition({-2.0f, 3.0f, 0.0f});
        left.transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
        right.transform().SetPosition({2.0f, 5.0f, 0.0f});
        for (Rigidbody2D* rb : {&left, &right}) {
            // A teleport leaves speeds alone. Unless pose, angle and both velocities are reset,
            // the later falls would start differently and could not match exactly.
            rb->SetVelocity({0.0f, 0.0f});
            rb->SetAngularVelocity(0.0f);
        }
        Step(90);
        falls.push_back(seen);
    }
    // One landing for each body. A bounce or a begin left over from the fall before would add
    // entries.
    ASSERT_EQ(falls[0].size(), 2u);
    EXPECT_EQ(falls[0][0].kind, "begin Left");  // the lower box lands first
    EXPECT_GT(falls[0][0].impulse, 0.0f);
    EXPECT_EQ(falls[1], falls[0]);
    EXPECT_EQ(falls[2], falls[0]);
}

// A begin hook that disables another collider runs that collider's end hooks inside it; the
// contact the outer hook is reading must not be touched by the inner delivery.
TEST_F(ContactBufferTest, EndsDeliveredInsideABeginHookLeaveItsContactIntact) {
    Ground("Ground", -10.0f, 10.0f);
    Rigidbody2D& resting = Box("Resting", {5.0f, 0.5f});
    auto& restingHooks = resting.gameObject().AddComponent<HookRecorder>();
    Step(30);
    // The pair must exist before the other box lands, or disabling its collider would have no end
    // to deliver.
    ASSERT_EQ(restingHooks.Count("begin"), 1);

    Rigidbody2D& falling = Box("Falling", {-5.0f, 2.0f});
    auto& fallingHooks = falling.gameObject().AddComponent<HookRecorder>();
    std::vector<ContactPoint2D> before;
    std::vector<ContactPoint2D> after;
    // Copies the points before and after the nested delivery. If both deliveries filled the same
    // buffer, the second copy would show the end's empty list.
    fallingHooks.onBegin = [&](const Contact2D& c) {
        before = c.contacts;
        resting.GetComponent<Collider2D>()->SetEnabled(false);
        after = c.contacts;
    };
    Step(60);
    ASSERT_EQ(fallingHooks.Count("begin"), 1);
    EXPECT_EQ(restingHooks.Count("end"), 1);
    ASSERT_FALSE(before.empty());
    // Equal sizes are asserted first, because the loop below indexes both lists by the length of
    // one.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].point, before[i].point);
        EXPECT_EQ(after[i].normalImpulse, before[i].normalImpulse);
    }
    // The recorded event must hold a real impulse too; two lists of zeros would also have compared
    // equal.
    EXPECT_GT(fallingHooks.events[0].contact.contacts.front().normalImpulse, 0.0f);
}

}  // namespace
}  // namespace Tamberlo::Engine::Testing
