/*
 * Builds colliders of every kind used here on objects of a shared physics scene and checks the
 * resulting shapes and their reaction to later changes. The first tests keep lambdas in case
 * tables, so that one loop can create different collider types and compare shape counts, world
 * bounds or logged errors. The later ones let a box rest on the ground, change one property and
 * count the contact hooks recorded while the scene steps. A shape count of 0 is the sign that a
 * collider has nothing in the physics world.
 */
#include "engine/physics/Collider2D.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PolygonCollider2D.h"

namespace Tamberlo::Engine::Testing {
namespace {

using Collider2DTest = PhysicsScene;

// Box2D pads polygons with a skin of 0.01 m; bounds include it.
constexpr float kSkin = 0.011f;

// Each case gives the bounds that follow from scale, offset and rotation, with kSkin as the
// tolerance because polygon bounds come out slightly larger than the shape.
TEST_F(Collider2DTest, ShapesTakeOffsetScaleAndRotationOfTheirTransform) {
    struct Case {
        const char* name;
        glm::vec3 scale;
        float degrees;
        std::function<Collider2D&(GameObject&)> make;
        int shapes;
        glm::vec2 min, max;  // expected world bounds with the object at the origin
    } cases[] = {
        {"Box", {2.0f, 1.0f, 1.0f}, 0.0f,
         [](GameObject& go) -> Collider2D& {
             // The x scale of 2 applies to both size and offset: the width becomes 4 and the
             // centre moves to x = 2, so the box spans 0 to 4.
             auto& c = go.AddComponent<BoxCollider2D>();
             c.SetSize({2.0f, 1.0f});
             c.SetOffset({1.0f, 0.0f});
             return c;
         },
         1, {0.0f, -0.5f}, {4.0f, 0.5f}},
        {"BoxTurned", {1.0f, 1.0f, 1.0f}, 90.0f,
         [](GameObject& go) -> Collider2D& {
             // A quarter turn swaps the sides, so a box 2 wide and 1 high ends up 1 wide and 2
             // high.
             auto& c = go.AddComponent<BoxCollider2D>();
             c.SetSize({2.0f, 1.0f});
             return c;
         },
         1, {-0.5f, -1.0f}, {0.5f, 1.0f}},
        {"Circle", {3.0f, 1.0f, 1.0f}, 0.0f,
         [](GameObject& go) -> Collider2D& {
             // A circle cannot be stretched, so it takes the larger scale: a radius of 0.5 becomes
             // 1.5. The offset follows its own axis, where the scale is 1, so y runs from 1 - 1.5
             // to 1 + 1.5.
             auto& c = go.AddComponent<CircleCollider2D>();
             c.SetOffset({0.0f, 1.0f});
             return c;
         },
         1, {-1.5f, -0.5f}, {1.5f, 2.5f}},
        {"CapsuleVertical", {1.0f, 1.0f, 1.0f}, 0.0f,
         [](GameObject& go) -> Collider2D& {
             auto& c = go.AddComponent<CapsuleCollider2D>();
             c.SetSize({1.0f, 3.0f});
             return c;
         },
         3, {-0.5f, -1.5f}, {0.5f, 1.5f}},
        {"CapsuleHorizontal", {1.0f, 1.0f, 1.0f}, 0.0f,
         [](GameObject& go) -> Collider2D& {
             auto& c = go.AddComponent<CapsuleCollider2D>();
             c.SetSize({3.0f, 1.0f});
             c.SetDirection(CapsuleDirection2D::Horizontal);
             return c;
         },
         3, {-1.5f, -0.5f}, {1.5f, 0.5f}},
        {"CapsuleTooShortIsADisc", {1.0f, 1.0f, 1.0f}, 0.0f,
         [](GameObject& go) -> Collider2D& {
             // The capsule stands upright and its height of 1 is less than its width of 2, leaving
             // no straight part. It becomes one disc of radius 1, which is why the bounds reach 1
             // above and below the centre.
             auto& c = go.AddComponent<CapsuleCollider2D>();
             c.SetSize({2.0f, 1.0f});
             return c;
         },
         1, {-1.0f, -1.0f}, {1.0f, 1.0f}},
        {"ConcavePolygon", {1.0f, 1.0f, 1.0f}, 0.0f,
         [](GameObject& go) -> Collider2D& {
             // Box2D polygons must be convex, so the L-shaped outline is split and two shapes are
             // expected.
             auto& c = go.AddComponent<PolygonCollider2D>();
             c.SetPoints({{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 2.0f}, {0.0f, 2.0f}});
             return c;
         },
         2, {0.0f, 0.0f}, {2.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        GameObject& go = Object(c.name, {0.0f, 0.0f}, c.degrees);
        go.transform().SetLocalScale(c.scale);
        Collider2D& collider = c.make(go);
        EXPECT_EQ(collider.shapeCount(), c.shapes) << c.name;
        const Bounds2D b = collider.bounds();
        EXPECT_NEAR(b.min.x, c.min.x, kSkin) << c.name;
        EXPECT_NEAR(b.min.y, c.min.y, kSkin) << c.name;
        EXPECT_NEAR(b.max.x, c.max.x, kSkin) << c.name;
        EXPECT_NEAR(b.max.y, c.max.y, kSkin) << c.name;
        // All cases sit at the origin, so each object is switched off before the next one is built
        // there.
        go.SetActive(false);
    }
}

// Shapes on a child object are turned by the child's rotation relative to its body, whatever
// share of the world turn the body itself carries.
TEST_F(Collider2DTest, ShapesBelowABodyTakeTheirTurnRelativeToIt) {
    // The expected bounds hold for every body angle. At a quarter turn the edge's local x runs
    // along world y, from (2, 0) to (2, 2), and the circle's offset (1, 0) becomes (0, 1), which
    // puts its centre at (2, 1).
    struct Shape {
        const char* name;
        std::function<Collider2D&(GameObject&)> make;
        glm::vec2 min, max;  // world bounds with the child at (2, 0) turned 90 degrees in the world
    } shapes[] = {
        {"Box",
         [](GameObject& go) -> Collider2D& {
             auto& c = go.AddComponent<BoxCollider2D>();
             c.SetSize({2.0f, 1.0f});
             return c;
         },
         {1.5f, -1.0f}, {2.5f, 1.0f}},
        {"Edge",
         [](GameObject& go) -> Collider2D& {
             auto& c = go.AddComponent<EdgeCollider2D>();
             c.SetPoints({{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}});
             return c;
         },
         {2.0f, 0.0f}, {2.0f, 2.0f}},
        {"CircleWithOffset",
         [](GameObject& go) -> Collider2D& {
             auto& c = go.AddComponent<CircleCollider2D>();
             c.SetOffset({1.0f, 0.0f});
             return c;
         },
         {1.5f, 0.5f}, {2.5f, 1.5f}},
    };
    // With the child fixed at 90 degrees in the world, its turn relative to the body is 90, 60 and
    // 210 degrees in these rounds. Using the world angle for the shape would pass only in the
    // first.
    for (const float bodyDegrees : {0.0f, 30.0f, -120.0f}) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(shape.name) + " on a body turned " + std::to_string(bodyDegrees));
            GameObject& carrier = Object("Carrier", {0.0f, 5.0f}, bodyDegrees);
            auto& rb = carrier.AddComponent<Rigidbody2D>();
            rb.SetBodyType(RigidbodyType2D::Kinematic);
            GameObject& child = Object("Child", {0.0f, 0.0f}, 0.0f, &carrier.transform());
            // Position and angle are set in world terms after parenting, which cancels the
            // carrier's own position and turn.
            child.transform().SetPosition({2.0f, 0.0f, 0.0f});
            child.transform().SetEulerAngles({0.0f, 0.0f, 90.0f});
            Collider2D& collider = shape.make(child);
            // Guards the premise: if the collider were not attached to the carrier's body, the
            // relative rotation would not be tested at all.
            ASSERT_EQ(collider.attachedRigidbody(), &rb);
            const Bounds2D b = collider.bounds();
            EXPECT_NEAR(b.min.x, shape.min.x, kSkin);
            EXPECT_NEAR(b.min.y, shape.min.y, kSkin);
            EXPECT_NEAR(b.max.x, shape.max.x, kSkin);
            EXPECT_NEAR(b.max.y, shape.max.y, kSkin);
            // Clears the scene for the next round. The references rb, child and collider must not
            // be used after this.
            runtime.DestroyImmediate(carrier);
        }
    }
}

TEST_F(Collider2DTest, ConcavePolygonLeavesItsNotchEmpty) {
    GameObject& go = Object("L", {0.0f, 0.0f});
    auto& poly = go.AddComponent<PolygonCollider2D>();
    poly.SetPoints({{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 2.0f}, {0.0f, 2.0f}});
    EXPECT_FALSE(poly.convex());
    EXPECT_TRUE(poly.OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly.OverlapPoint({1.5f, 0.5f}));
    // This point is inside the 2 by 2 bounding square but in the quarter the L leaves out, so a
    // collider that filled its bounds would fail here.
    EXPECT_FALSE(poly.OverlapPoint({1.5f, 1.5f}));
}

// Bad input is handled in two ways. Geometry that cannot be built is logged as an error and leaves
// the collider without a shape, while a setter given an out-of-range number throws.
TEST_F(Collider2DTest, UnbuildableShapesAreLoggedAndLeaveNoShape) {
    struct Case {
        const char* name;
        std::function<Collider2D&(GameObject&)> make;
        const char* message;
    } cases[] = {
        {"BowTie",
         [](GameObject& go) -> Collider2D& {
             auto& c = go.AddComponent<PolygonCollider2D>();
             // The first edge, (0, 0) to (1, 1), and the third, (1, 0) to (0, 1), meet at (0.5,
             // 0.5), so the outline crosses itself.
             c.SetPoints({{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}});
             return c;
         },
         "PolygonCollider2D on 'BowTie': points rejected: edges of the outline cross each other"},
        {"Line",
         [](GameObject& go) -> Collider2D& {
             auto& c = go.AddComponent<PolygonCollider2D>();
             // Three points on one line enclose no area.
             c.SetPoints({{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}});
             return c;
         },
         "PolygonCollider2D on 'Line': points rejected"},
        {"Flattened",
         [](GameObject& go) -> Collider2D& {
             // The scale is set before the component is added, so the very first build already
             // meets the box that is too thin.
             go.transform().SetLocalScale({1.0f, 0.001f, 1.0f});
             return go.AddComponent<BoxCollider2D>();
         },
         "BoxCollider2D on 'Flattened': size is below 0.005 m after scaling"},
        {"Speck",
         [](GameObject& go) -> Collider2D& {
             go.transform().SetLocalScale({0.001f, 0.001f, 1.0f});
             return go.AddComponent<CircleCollider2D>();
         },
         "CircleCollider2D on 'Speck': radius is below 0.005 m"},
    };
    for (const Case& c : cases) {
        // A capture for each case, so that an error logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        GameObject& go = Object(c.name, {0.0f, 0.0f});
        Collider2D& collider = c.make(go);
        EXPECT_EQ(collider.shapeCount(), 0) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.name;
        go.SetActive(false);
    }
    GameObject& go = Object("Valid", {0.0f, 0.0f});
    auto& box = go.AddComponent<BoxCollider2D>();
    EXPECT_THROW(box.SetSize({0.0f, 1.0f}), ArgumentOutOfRangeError);
    EXPECT_THROW(box.SetEdgeRadius(-0.1f), ArgumentOutOfRangeError);
    EXPECT_THROW(go.AddComponent<CircleCollider2D>().SetRadius(-1.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(box.SetDensity(-1.0f), ArgumentOutOfRangeError);
    // The rejected values must not have replaced anything: the box still has the shape it was
    // created with.
    EXPECT_EQ(box.shapeCount(), 1);
}

TEST_F(Collider2DTest, ColliderFollowsItsEnabledFlag) {
    Ground("Ground", -5.0f, 5.0f);
    Rigidbody2D& box = Box("Box", {0.0f, 0.5f});
    Collider2D& collider = *box.GetComponent<Collider2D>();
    Step(5);
    // Disabling removes the shape and detaches the collider, but the body itself stays in the
    // simulation. With nothing left to touch the ground it falls from 0.5 to below -1.
    collider.SetEnabled(false);
    EXPECT_EQ(collider.shapeCount(), 0);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    Step(30);
    EXPECT_LT(box.position().y, -1.0f);
    collider.SetEnabled(true);
    // Enabling finds the same body again and rebuilds the shape, even though the body has moved on
    // in the meantime.
    EXPECT_EQ(collider.attachedRigidbody(), &box);
    EXPECT_EQ(collider.shapeCount(), 1);
}

// Changing a shape's geometry means the physics shape has to be rebuilt. Game code must not
// notice: a box that keeps resting gets no end and no second begin, whether the box or the ground
// is reshaped.
TEST_F(Collider2DTest, ReshapingARestingColliderKeepsItsContact) {
    EdgeCollider2D& ground = Ground("Ground", -5.0f, 5.0f);
    auto& groundHooks = ground.gameObject().AddComponent<HookRecorder>();
    Rigidbody2D& box = Box("Box", {0.0f, 0.5f});
    // Both recorders are added before the first step, so the original begin is counted too.
    auto& hooks = box.gameObject().AddComponent<HookRecorder>();
    Step(3);
    box.GetComponent<BoxCollider2D>()->SetSize({1.5f, 1.0f});
    ground.SetPoints({{-6.0f, 0.0f}, {6.0f, 0.0f}});
    Step(3);
    EXPECT_EQ(hooks.Count("begin"), 1);
    EXPECT_EQ(hooks.Count("end"), 0);
    EXPECT_EQ(groundHooks.Count("end"), 0);
    // The skin adds about 0.01 on both sides, giving a width near 1.52, so the tolerance is wider
    // than for a single edge.
    EXPECT_NEAR(box.GetComponent<Collider2D>()->bounds().size().x, 1.5f, 0.03f);
}

// Mass is area times density: 2 * 2 * 1 = 4, then 2 * 2 * 0.5 = 2. No step lies between, so the
// new density has to reach the body at once.
TEST_F(Collider2DTest, DensityScalesTheBodysMass) {
    Rigidbody2D& body = Box("Box", {0.0f, 0.0f}, {2.0f, 2.0f});
    EXPECT_NEAR(body.mass(), 4.0f, 1e-3f);
    body.GetComponent<Collider2D>()->SetDensity(0.5f);
    EXPECT_NEAR(body.mass(), 2.0f, 1e-3f);
}

TEST_F(Collider2DTest, TriggerFlagSwitchesBetweenContactAndTrigger) {
    Ground("Ground", -5.0f, 5.0f);
    Rigidbody2D& box = Box("Box", {0.0f, 0.5f});
    auto& hooks = box.gameObject().AddComponent<HookRecorder>();
    Step(3);
    ASSERT_EQ(hooks.Count("begin"), 1);
    box.GetComponent<Collider2D>()->SetIsTrigger(true);
    // The end hook has to come from the setter itself, before any step, since a trigger can no
    // longer hold the contact.
    EXPECT_EQ(hooks.Count("end"), 1);
    Step(20);
    // The box overlaps the ground as it sinks, which now counts as one trigger enter. The begin
    // count stays at 1, showing that no solid contact formed again.
    EXPECT_EQ(hooks.Count("enter"), 1);
    EXPECT_EQ(hooks.Count("begin"), 1);
    EXPECT_LT(box.position().y, 0.0f);  // no longer held up
}

}  // namespace
}  // namespace Tamberlo::Engine::Testing
