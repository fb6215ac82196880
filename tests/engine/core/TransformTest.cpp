/*
 * Checks how transforms combine local poses into world poses, and how cached poses are marked out
 * of date when something above them changes. Many tests compare two hierarchies: one is read at
 * chosen moments and then changed, the other gets the same changes without those earlier reads,
 * and both must agree exactly. Reading a pose brings it up to date, so the order of reads and
 * changes is part of what is tested and must not be rearranged. The later tests cover sibling
 * order, path lookup, moves between scenes, pose observers and the runtime's layer version.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PoseObserver.h"
#include "engine/core/Runtime.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

using Engine::GameObject;
using Engine::Transform;

// An absolute tolerance, used where expected values were worked out by hand. Tests about caching
// compare exactly instead, since there the same arithmetic must give the same result.
constexpr float kTolerance = 1e-4f;

// Compares one component at a time, so a failure names the axis that is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Angles compared on the circle, so 359.99 and 0.01 are close.
float AngleGap(float a, float b) {
    // For 359.99 and 0.01 the difference is 359.98, which is more than half a turn, so the result
    // is 360 - 359.98 = 0.02. The fmod drops whole turns first: 725 against 0 gives 5.
    float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// Takes degrees, while glm::angleAxis wants radians and an axis of unit length.
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// Stricter than ==, which takes 0.0 and -0.0 as equal. Comparing raw bytes relies on the type
// having no padding.
bool SameBits(glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(glm::quat a, glm::quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The angle is in degrees about the Z axis and goes through AboutZ before it is set.
struct Pose {
    glm::vec3 position;
    float angle;
    glm::vec3 scale;
};

// The expected world point is worked out by hand, so the cases do not depend on the code under
// test for their answers.
struct HierarchyCase {
    const char* name;
    Pose parent;
    Pose child;  ///< local pose under the parent
    glm::vec3 localPoint;
    glm::vec3 expectedWorldPoint;
};

// Points are scaled, then turned, then moved, first by the child and then by the parent. In
// "turned, scaled, child turned", (2, 0) is scaled to (1, 0), turned to (0, 1) and moved to (1,
// 1); the parent scales that to (2, 3), turns it to (-3, 2) and moves it to (0, 6).
TEST(TransformTest, WorldAndLocalRoundTripUnderRotatedScaledParents) {
    const HierarchyCase cases[] = {
        {"identity", {{0, 0, 0}, 0.0f, {1, 1, 1}}, {{0, 0, 0}, 0.0f, {1, 1, 1}}, {1, 2, 0}, {1, 2, 0}},
        {"translated", {{10, -5, 0}, 0.0f, {1, 1, 1}}, {{1, 1, 0}, 0.0f, {1, 1, 1}}, {0, 0, 0}, {11, -4, 0}},
        {"parent turned 90",
         {{0, 0, 0}, 90.0f, {1, 1, 1}},
         {{2, 0, 0}, 0.0f, {1, 1, 1}},
         {0, 0, 0},
         {0, 2, 0}},
        {"parent scaled 2", {{1, 0, 0}, 0.0f, {2, 2, 1}}, {{1, 1, 0}, 0.0f, {1, 1, 1}}, {1, 0, 0}, {5, 2, 0}},
        {"turned, scaled, child turned",
         {{3, 4, 0}, 90.0f, {2, 3, 1}},
         {{1, 0, 0}, 90.0f, {0.5f, 1, 1}},
         {2, 0, 0},
         {0, 6, 0}},
        {"negative scale",
         {{0, 0, 0}, 180.0f, {-1, 1, 1}},
         {{1, 2, 0}, 0.0f, {1, 1, 1}},
         {0, 0, 0},
         {1, -2, 0}},
    };
    for (const HierarchyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime t;
        GameObject& parent = t.CreateObject("Parent");
        GameObject& child = t.CreateObject("Child");
        child.transform().SetParent(&parent.transform(), false);
        Transform& p = parent.transform();
        Transform& ch = child.transform();
        p.SetLocalPosition(c.parent.position);
        p.SetLocalRotation(AboutZ(c.parent.angle));
        p.SetLocalScale(c.parent.scale);
        ch.SetLocalPosition(c.child.position);
        ch.SetLocalRotation(AboutZ(c.child.angle));
        ch.SetLocalScale(c.child.scale);

        ExpectNear(ch.TransformPoint(c.localPoint), c.expectedWorldPoint);
        // The way back is checked with the hand-made world point and not with the result above, so
        // an error that cancels out over a round trip still shows.
        ExpectNear(ch.InverseTransformPoint(c.expectedWorldPoint), c.localPoint);
        ExpectNear(glm::vec3(ch.localToWorldMatrix() * glm::vec4(c.localPoint, 1.0f)), c.expectedWorldPoint);
        ExpectNear(glm::vec3(ch.worldToLocalMatrix() * glm::vec4(c.expectedWorldPoint, 1.0f)), c.localPoint);
        // World scale is the product by component, even when the child is turned under an unevenly
        // scaled parent: (2, 3, 1) times (0.5, 1, 1) gives (1, 3, 1).
        ExpectNear(ch.lossyScale(), c.parent.scale * c.child.scale);

        const glm::vec3 world = ch.position();
        // Setting a world position has to be converted back through the parent, so this also
        // exercises turned, unevenly scaled and mirrored parents.
        ch.SetPosition(world + glm::vec3(1, 1, 0));
        ExpectNear(ch.position(), world + glm::vec3(1, 1, 0));
        ch.SetRotation(AboutZ(33.0f));
        // Rotations combine without regard to scale, so 33 degrees is expected even under the
        // parent with negative scale.
        EXPECT_LT(AngleGap(ch.angleZ(), 33.0f), 1e-3f);
        ExpectNear(ch.InverseTransformDirection(ch.TransformDirection({1, 0, 0})), {1, 0, 0});
        // Directions are turned but not scaled: the result stays the unit vector at 33 degrees,
        // although several cases have a scale other than 1.
        ExpectNear(ch.TransformDirection({1, 0, 0}),
                   {std::cos(glm::radians(33.0f)), std::sin(glm::radians(33.0f)), 0});
    }
}

// A world pose read in part (only the angle, only the position, the whole matrix or its inverse)
// and then changed above or at the transform must read afterwards exactly as in a hierarchy built
// with the final values, and the pose version must tell the change. World positions set afterwards
// go through the parent's inverse and must land on the same local position too.
enum class PartialRead { Angle, Position, Matrix, Inverse, Nothing };
// One change at or above the child for each value. DetachParent keeps the parent's local pose, so
// the child's world pose loses what the grandparent contributed.
enum class LaterChange { MoveParent, TurnParent, TurnSelf, ScaleGrandparent, DetachParent };

// Pairs what was read before the change with the change itself; the name appears in failure
// messages.
struct PartialReadCase {
    const char* name;
    PartialRead read;
    LaterChange change;
};

class TransformPartialReadTest : public ::testing::TestWithParam<PartialReadCase> {};

// Two chains are built alike. One is read and then changed, the other is changed before its first
// read, so a cached value that survives the change shows up as a difference.
TEST_P(TransformPartialReadTest, LaterReadsMatchAFreshHierarchy) {
    const PartialReadCase& c = GetParam();
    TestRuntime t;
    struct Chain {
        Transform* grandparent;
        Transform* parent;
        Transform* child;
    };
    // The prefix keeps the object names of the two chains apart, since both live in the same
    // runtime. The child's world angle starts at 20 + 35 - 10 = 45 degrees.
    const auto build = [&t](const std::string& prefix) {
        Chain chain{&t.CreateObject(prefix + "G").transform(), &t.CreateObject(prefix + "P").transform(),
                    &t.CreateObject(prefix + "C").transform()};
        chain.parent->SetParent(chain.grandparent, false);
        chain.child->SetParent(chain.parent, false);
        chain.grandparent->SetLocalPosition({1.0f, 2.0f, 0.0f});
        chain.grandparent->SetLocalRotation(AboutZ(20.0f));
        chain.parent->SetLocalPosition({3.0f, -1.0f, 0.0f});
        chain.parent->SetLocalRotation(AboutZ(35.0f));
        chain.child->SetLocalPosition({0.5f, 4.0f, 0.0f});
        chain.child->SetLocalRotation(AboutZ(-10.0f));
        return chain;
    };
    // Sets fixed local values and does not look at the present pose, so it leaves both chains with
    // identical local data.
    const auto change = [&c](Chain& chain) {
        switch (c.change) {
            case LaterChange::MoveParent: chain.parent->SetLocalPosition({-2.0f, 6.0f, 0.0f}); break;
            case LaterChange::TurnParent: chain.parent->SetLocalRotation(AboutZ(80.0f)); break;
            case LaterChange::TurnSelf: chain.child->SetLocalRotation(AboutZ(130.0f)); break;
            case LaterChange::ScaleGrandparent: chain.grandparent->SetLocalScale({2.0f, 0.5f, 1.0f}); break;
            case LaterChange::DetachParent: chain.parent->SetParent(nullptr, false); break;
        }
    };
    Chain read = build("Read");
    switch (c.read) {
        case PartialRead::Angle: (void)read.child->angleZ(); break;
        case PartialRead::Position: (void)read.child->position(); break;
        case PartialRead::Matrix: (void)read.child->localToWorldMatrix(); break;
        // Reads the inverse at all three levels, because the loop further down compares the
        // inverse of each link and would reveal an old one kept at any of them.
        case PartialRead::Inverse:
            (void)read.child->worldToLocalMatrix();
            (void)read.parent->worldToLocalMatrix();
            (void)read.grandparent->worldToLocalMatrix();
            break;
        case PartialRead::Nothing: break;
    }
    (void)read.child->angleZ();
    // Taken right after an angle read that happens in all cases, even Nothing, so the version
    // belongs to a pose whose rotation is up to date.
    const std::uint64_t versionBefore = read.child->poseVersion();
    change(read);
    EXPECT_NE(read.child->poseVersion(), versionBefore) << c.name;

    Chain fresh = build("Fresh");
    change(fresh);
    // These comparisons are exact on purpose. Both chains hold the same local values, so reading
    // early must not change even the rounding.
    EXPECT_EQ(read.child->angleZ(), fresh.child->angleZ()) << c.name;
    EXPECT_EQ(read.child->position(), fresh.child->position()) << c.name;
    EXPECT_EQ(read.child->localToWorldMatrix(), fresh.child->localToWorldMatrix()) << c.name;
    EXPECT_EQ(read.child->rotation(), fresh.child->rotation()) << c.name;
    // Walks the chain through pointers to members. The inverse must equal glm::inverse of the
    // world matrix exactly, so working it out another way, for instance from inverted local parts,
    // could fail here through rounding alone.
    for (Transform* Chain::*link : {&Chain::grandparent, &Chain::parent, &Chain::child})
        EXPECT_EQ((read.*link)->worldToLocalMatrix(), glm::inverse((fresh.*link)->localToWorldMatrix())) << c.name;
    read.child->SetPosition({7.0f, -3.0f, 0.5f});
    fresh.child->SetPosition({7.0f, -3.0f, 0.5f});
    EXPECT_EQ(read.child->localPosition(), fresh.child->localPosition()) << c.name;
    EXPECT_EQ(read.child->InverseTransformPoint({1.0f, 1.0f, 0.0f}), fresh.child->InverseTransformPoint({1.0f, 1.0f, 0.0f}))
        << c.name;
}

// The names given to gtest are built from the index, since a test name may hold only letters,
// digits and underscores and the case names contain spaces and commas. Inserting a case in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformPartialReadTest,
    ::testing::Values(PartialReadCase{"angle, then the parent moves", PartialRead::Angle, LaterChange::MoveParent},
                      PartialReadCase{"angle, then the parent turns", PartialRead::Angle, LaterChange::TurnParent},
                      PartialReadCase{"angle, then it turns itself", PartialRead::Angle, LaterChange::TurnSelf},
                      PartialReadCase{"angle, then the grandparent scales", PartialRead::Angle,
                                      LaterChange::ScaleGrandparent},
                      PartialReadCase{"position, then the parent turns", PartialRead::Position,
                                      LaterChange::TurnParent},
                      PartialReadCase{"matrix, then the parent turns", PartialRead::Matrix, LaterChange::TurnParent},
                      PartialReadCase{"matrix, then the grandparent scales", PartialRead::Matrix,
                                      LaterChange::ScaleGrandparent},
                      PartialReadCase{"inverse, then the parent moves", PartialRead::Inverse,
                                      LaterChange::MoveParent},
                      PartialReadCase{"inverse, then the parent turns", PartialRead::Inverse, LaterChange::TurnParent},
                      PartialReadCase{"inverse, then it turns itself", PartialRead::Inverse, LaterChange::TurnSelf},
                      PartialReadCase{"inverse, then the grandparent scales", PartialRead::Inverse,
                                      LaterChange::ScaleGrandparent},
                      PartialReadCase{"inverse, then the parent leaves the grandparent", PartialRead::Inverse,
                                      LaterChange::DetachParent},
                      PartialReadCase{"matrix, then the parent leaves the grandparent", PartialRead::Matrix,
                                      LaterChange::DetachParent},
                      PartialReadCase{"nothing, then the parent moves", PartialRead::Nothing,
                                      LaterChange::MoveParent}),
    [](const ::testing::TestParamInfo<PartialReadCase>& info) { return "Case" + std::to_string(info.index); });

// World positions read only as positions (no angle or matrix read, so the transform's own pose
// stays out of date and a second change walks no further than it) must follow every later change:
// of the transform itself, of an ancestor, of the parent link, and of the object's life.
struct PositionOnlyCase {
    const char* name;
    // Called once for each of two hierarchies, so it must work on its arguments alone and give the
    // same result both times.
    std::function<void(Transform& grandparent, Transform& parent, Transform& child)> change;
};

// Follows the same plan as the partial reads above, but before the change nothing except the
// child's position is read. The results must then match a freshly built chain bit for bit.
TEST(TransformTest, WorldPositionsReadAloneFollowEveryLaterChange) {
    const PositionOnlyCase cases[] = {
        {"it moves itself", [](Transform&, Transform&, Transform& c) { c.SetLocalPosition({-1.0f, 2.5f, 0.0f}); }},
        {"it moves itself twice", [](Transform&, Transform&, Transform& c) {
             c.SetLocalPosition({-1.0f, 2.5f, 0.0f});
             // Comes while the first move has not been read yet. The second write must still take
             // effect although the transform is already out of date.
             c.SetPosition({8.0f, 8.0f, 0.0f});
         }},
        {"it is set in world space", [](Transform&, Transform&, Transform& c) { c.SetPosition({5.0f, -6.0f, 0.0f}); }},
        {"it is posed at once", [](Transform&, Transform&, Transform& c) {
             c.SetPositionAndRotation({2.0f, 1.0f, 0.0f}, AboutZ(45.0f));
         }},
        {"the parent moves", [](Transform&, Transform& p, Transform&) { p.SetLocalPosition({9.0f, 0.0f, 0.0f}); }},
        {"the parent turns", [](Transform&, Transform& p, Transform&) { p.SetLocalRotation(AboutZ(90.0f)); }},
        {"the grandparent scales", [](Transform& g, Transform&, Transform&) { g.SetLocalScale({2.0f, 3.0f, 1.0f}); }},
        {"the grandparent moves after the parent did", [](Transform& g, Transform& p, Transform&) {
             // Leaves the parent out of date before the grandparent moves. The child's position
             // must reflect both changes, even if marking stops at a transform that is already
             // marked.
             p.SetLocalPosition({9.0f, 0.0f, 0.0f});
             g.SetLocalPosition({-4.0f, -4.0f, 0.0f});
         }},
        {"it leaves its parent keeping the local pose",
         [](Transform&, Transform&, Transform& c) { c.SetParent(nullptr, false); }},
        {"it moves to the grandparent keeping the local pose",
         [](Transform& g, Transform&, Transform& c) { c.SetParent(&g, false); }},
        {"the parent leaves the grandparent", [](Transform&, Transform& p, Transform&) { p.SetParent(nullptr, false); }},
        {"the grandparent is destroyed with the parent still alive elsewhere",
         [](Transform& g, Transform& p, Transform&) {
             // Detached first so that the parent and child outlive the grandparent; their
             // positions are read afterwards.
             p.SetParent(nullptr, false);
             // The grandparent pointer dangles from here on, and the checks below use just the
             // parent and the child.
             g.gameObject().runtime().DestroyImmediate(g.gameObject());
         }},
    };
    for (const PositionOnlyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestRuntime t;
        struct Chain {
            Transform* g;
            Transform* p;
            Transform* c;
        };
        const auto build = [&t](const std::string& prefix) {
            Chain chain{&t.CreateObject(prefix + "G").transform(), &t.CreateObject(prefix + "P").transform(),
                        &t.CreateObject(prefix + "C").transform()};
            chain.p->SetParent(chain.g, false);
            chain.c->SetParent(chain.p, false);
            chain.g->SetLocalPosition({1.0f, 2.0f, 0.0f});
            chain.g->SetLocalRotation(AboutZ(30.0f));
            chain.p->SetLocalPosition({3.0f, -1.0f, 0.0f});
            chain.p->SetLocalScale({0.5f, 2.0f, 1.0f});
            chain.c->SetLocalPosition({0.5f, 4.0f, 0.0f});
            return chain;
        };
        Chain read = build("Read");
        // The child's (0.5, 4) is scaled to (0.25, 8) and moved to (3.25, 7) by the parent, then
        // turned by 30 degrees and moved by the grandparent to about (0.31, 9.69). Reading it
        // again must give the same value.
        const glm::vec3 before = read.c->position();
        EXPECT_EQ(read.c->position(), before);
        c.change(*read.g, *read.p, *read.c);
        Chain fresh = build("Fresh");
        c.change(*fresh.g, *fresh.p, *fresh.c);
        // Positions first, before any other read could bring the poses up to date on the way.
        EXPECT_TRUE(SameBits(read.c->position(), fresh.c->position()));
        EXPECT_TRUE(SameBits(read.p->position(), fresh.p->position()));
        // Guards the cases themselves: a change that did not move the child would pass the
        // comparison above without testing anything.
        EXPECT_NE(read.c->position(), before);
        // Column 3 of a glm matrix holds the translation. A tolerance is enough here, as the
        // matrix may be rounded differently from a position worked out alone.
        ExpectNear(read.c->position(), glm::vec3(read.c->localToWorldMatrix()[3]));
    }
}

// The second argument of SetParent chooses what is kept: true holds the world pose and recomputes
// the local one, false holds the local pose and lets the world pose change.
TEST(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    TestRuntime t;
    GameObject& arm = t.CreateObject("Arm");
    arm.transform().SetPosition({4, 0, 0});
    arm.transform().SetLocalRotation(AboutZ(90.0f));
    arm.transform().SetLocalScale({2, 2, 1});
    GameObject& kept = t.CreateObject("Kept");
    kept.transform().SetPosition({4, 3, 0});
    kept.transform().SetLocalRotation(AboutZ(120.0f));
    kept.transform().SetLocalScale({4, 4, 1});
    GameObject& local = t.CreateObject("Local");
    local.transform().SetPosition({1, 0, 0});

    // The world pose stays, so the local one becomes the difference from the arm: angle 120 - 90 =
    // 30 and scale 4 / 2 = 2.
    kept.transform().SetParent(&arm.transform(), true);
    ExpectNear(kept.transform().position(), {4, 3, 0});
    EXPECT_LT(AngleGap(kept.transform().angleZ(), 120.0f), 1e-3f);
    EXPECT_LT(AngleGap(kept.transform().localEulerAngles().z, 30.0f), 1e-3f);
    ExpectNear(kept.transform().lossyScale(), {4, 4, 1});
    ExpectNear(kept.transform().localScale(), {2, 2, 1});

    // The local (1, 0) is kept. The arm scales it to (2, 0), turns it to (0, 2) and moves it to
    // (4, 2).
    local.transform().SetParent(&arm.transform(), false);
    ExpectNear(local.transform().localPosition(), {1, 0, 0});
    ExpectNear(local.transform().position(), {4, 2, 0});

    // Leaving the parent with the world pose kept folds the arm's scale back in, so the local
    // scale returns from 2 to 4.
    kept.transform().SetParent(nullptr, true);
    ExpectNear(kept.transform().position(), {4, 3, 0});
    ExpectNear(kept.transform().localScale(), {4, 4, 1});
}

// Angles read back lie from 0 up to but not including 360, whatever was set. For example 405
// becomes 45, -90 becomes 270, and -725 plus three turns becomes 355.
TEST(TransformTest, AnglesAreDegreesFromZeroToBelow360) {
    const float inputs[] = {0.0f,   45.0f,  90.0f,  180.0f,  270.0f, 359.5f,
                            360.0f, 405.0f, -90.0f, -360.0f, -725.0f};
    const float expected[] = {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 359.5f, 0.0f, 45.0f, 270.0f, 0.0f, 355.0f};
    TestRuntime t;
    Transform& tr = t.CreateObject("Spinner").transform();
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        SCOPED_TRACE(inputs[i]);
        tr.SetEulerAngles({0, 0, inputs[i]});
        const float angle = tr.angleZ();
        // The range needs its own checks, because AngleGap works on the circle and would accept
        // 360 in place of 0.
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
        EXPECT_LT(AngleGap(angle, expected[i]), 1e-3f);
        const glm::vec3 euler = tr.eulerAngles();
        EXPECT_GE(euler.x, 0.0f);
        EXPECT_LT(euler.z, 360.0f);
        EXPECT_LT(AngleGap(euler.z, expected[i]), 1e-3f);
    }
    tr.SetEulerAngles({0, 0, 0});
    // Thirty-six steps of 10 degrees make a full turn. Rounding may leave the angle slightly above
    // 0 or slightly below 360, so the gap is measured on the circle, and the length check shows
    // that the errors do not stretch the quaternion.
    for (int i = 0; i < 36; ++i) tr.RotateZ(10.0f);
    EXPECT_LT(tr.angleZ(), 360.0f);
    EXPECT_LT(AngleGap(tr.angleZ(), 0.0f), 1e-3f);
    EXPECT_NEAR(glm::length(tr.rotation()), 1.0f, 1e-5f) << "stays a unit rotation";
    // The one set of angles here that uses all three axes, so it also covers x and y, which the
    // Z-only cases leave at zero.
    tr.SetLocalEulerAngles({30.0f, 40.0f, 50.0f});
    ExpectNear(tr.localEulerAngles(), {30.0f, 40.0f, 50.0f}, 1e-3f);
}

// Demands equality without tolerance, so that a caller may use either form and get the same
// number, including near the wrap.
TEST(TransformTest, LocalAngleZIsExactlyTheZOfTheLocalEulerAngles) {
    TestRuntime t;
    Transform& parent = t.CreateObject("Parent").transform();
    // Turned so that a world angle returned by mistake would be off by 33 degrees instead of
    // agreeing by chance.
    parent.SetEulerAngles({0.0f, 0.0f, 33.0f});
    Transform& node = t.CreateObject("Node").transform();
    node.SetParent(&parent, false);
    // Whole turns, both signs, the wrap at 0/360 and the rounding just below a full turn.
    const float degrees[] = {0.0f,    1e-6f,  -1e-6f, -5e-5f,  0.5f,    45.0f,  89.999f, 90.0f,
                             135.0f,  179.99f, 180.0f, 180.01f, 270.0f,  359.9f, 359.99995f, 360.0f,
                             -0.25f,  -90.0f, -179.0f, -359.0f, 719.5f, 1234.5f, -1e4f,   3.14159f};
    for (float d : degrees) {
        node.SetLocalEulerAngles({0.0f, 0.0f, d});
        EXPECT_EQ(node.localAngleZ(), node.localEulerAngles().z) << d;
    }
    // Rotations built by physics arrive as quaternions, not angles.
    for (float d : degrees) {
        // The second factor tilts the rotation very slightly out of the plane, and glm::quat takes
        // w first. The product is normalized, so what is set is a unit rotation that is no longer
        // purely about Z.
        node.SetLocalRotation(glm::normalize(glm::angleAxis(glm::radians(d), glm::vec3(0.0f, 0.0f, 1.0f)) *
                                             glm::quat(1.0f, 1e-7f, 0.0f, 1e-7f)));
        EXPECT_EQ(node.localAngleZ(), node.localEulerAngles().z) << d;
    }
}

// The child starts at 0 under a parent at 100, so its world angle goes from 100 to 70. Both turns
// are about the same axis, so the local angle drops by the same 30 and reads as 330.
TEST(TransformTest, RotateZTurnsInWorldSpaceUnderATurnedParent) {
    TestRuntime t;
    GameObject& parent = t.CreateObject("Parent");
    parent.transform().SetLocalRotation(AboutZ(100.0f));
    GameObject& child = t.CreateObject("Child");
    child.transform().SetParent(&parent.transform(), false);
    child.transform().RotateZ(-30.0f);
    EXPECT_LT(AngleGap(child.transform().angleZ(), 70.0f), 1e-3f);
    EXPECT_LT(AngleGap(child.transform().localEulerAngles().z, 330.0f), 1e-3f);
}

// Starting from A, B, C, moving C to the front gives C, A, B. Index 99 is clamped to the end and
// gives C, B, A, and index -5 is clamped to the front and gives B, C, A. Asking for a child
// outside the range returns null instead of clamping.
TEST(TransformTest, SiblingOrderAmongChildrenAndRoots) {
    TestRuntime t;
    GameObject& parent = t.CreateObject("Parent");
    GameObject& a = t.CreateObject("A");
    GameObject& b = t.CreateObject("B");
    GameObject& c = t.CreateObject("C");
    for (GameObject* g : {&a, &b, &c}) g->transform().SetParent(&parent.transform(), false);
    EXPECT_EQ(c.transform().GetSiblingIndex(), 2);
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(parent.transform().GetChild(0), &c.transform());
    a.transform().SetSiblingIndex(99);
    EXPECT_EQ(parent.transform().GetChild(2), &a.transform());
    b.transform().SetSiblingIndex(-5);
    EXPECT_EQ(b.transform().GetSiblingIndex(), 0);
    EXPECT_EQ(parent.transform().GetChild(3), nullptr);
    EXPECT_EQ(parent.transform().GetChild(-1), nullptr);

    GameObject& other = t.CreateObject("Other");
    Engine::Scene& scene = parent.scene();
    // A, B and C left the list of roots when they were parented, so just Parent and Other remain
    // and Other has index 1.
    EXPECT_EQ(other.transform().GetSiblingIndex(), 1);
    other.transform().SetAsFirstSibling();
    EXPECT_EQ(scene.GetRootGameObjects().front(), &other);
    // From here the roots are Parent, Other again. Moving Other to the end changes nothing, as it
    // is already last.
    parent.transform().SetAsFirstSibling();
    other.transform().SetAsLastSibling();
    EXPECT_EQ(scene.GetRootGameObjects(), (std::vector<GameObject*>{&parent, &other}));
}

// Two children share the name "Fixed" and Ramp hangs under the second one, so a lookup that
// settled for the first match would miss it.
TEST(TransformTest, FindRootAndAncestry) {
    TestRuntime t;
    GameObject& level = t.CreateObject("Level");
    GameObject& fixedA = t.CreateObject("Fixed");
    GameObject& fixedB = t.CreateObject("Fixed");
    GameObject& ramp = t.CreateObject("Ramp");
    fixedA.transform().SetParent(&level.transform(), false);
    fixedB.transform().SetParent(&level.transform(), false);
    ramp.transform().SetParent(&fixedB.transform(), false);
    // Deactivated to show that a path lookup also passes through inactive objects.
    fixedB.SetActive(false);

    EXPECT_EQ(level.transform().Find("Fixed/Ramp"), &ramp.transform()) << "tries every child of that name";
    EXPECT_EQ(level.transform().Find("Fixed"), &fixedA.transform());
    EXPECT_EQ(level.transform().Find("Ramp"), nullptr) << "direct children only at each step";
    // The doubled slash makes a step with no name. It is not skipped: the lookup fails.
    EXPECT_EQ(level.transform().Find("Fixed//Ramp"), nullptr);
    EXPECT_EQ(level.transform().Find(""), nullptr);
    EXPECT_EQ(&ramp.transform().root(), &level.transform());
    EXPECT_EQ(&level.transform().root(), &level.transform());
    EXPECT_TRUE(ramp.transform().IsChildOf(level.transform()));
    // A transform counts as a child of itself here, so callers who want strict descendants must
    // exclude that case themselves.
    EXPECT_TRUE(ramp.transform().IsChildOf(ramp.transform()));
    EXPECT_FALSE(level.transform().IsChildOf(ramp.transform()));
}

TEST(TransformTest, RefusesToMakeAnObjectItsOwnAncestor) {
    TestRuntime t;
    GameObject& a = t.CreateObject("A");
    GameObject& b = t.CreateObject("B");
    b.transform().SetParent(&a.transform());
    // B is already below A, so this would close a loop. It and the next call, which names A as its
    // own parent, are refused with one error each, and the links stay as they were.
    a.transform().SetParent(&b.transform());
    a.transform().SetParent(&a.transform());
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_EQ(b.transform().parent(), &a.transform());
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 2);
}

TEST(TransformTest, ParentingIntoAnotherSceneMovesTheSubtree) {
    TestRuntime t;
    Engine::Scene& level =
        t.LoadScene("Level", [](Engine::Scene& scene) { scene.CreateGameObject("Anchor"); });
    Engine::Scene& persistent = t.runtime().scenes().persistentScene();
    GameObject& anchor = *level.GetRootGameObjects().front();
    GameObject& root = persistent.CreateGameObject("Root");
    GameObject& child = persistent.CreateGameObject("Child");
    child.transform().SetParent(&root.transform());
    // Counted after both objects exist, so the expected drop of 2 is exactly Root and its child.
    const int persistentCount = persistent.objectCount();

    root.transform().SetParent(&anchor.transform());
    EXPECT_EQ(&root.scene(), &level);
    EXPECT_EQ(&child.scene(), &level);
    EXPECT_EQ(persistent.objectCount(), persistentCount - 2);
    // The anchor made by the builder plus the two objects that moved in.
    EXPECT_EQ(level.objectCount(), 3);

    root.transform().SetParent(nullptr);
    EXPECT_EQ(&root.scene(), &level) << "going to the root keeps the scene";
    // A detached object joins the end of its scene's root list, behind Anchor.
    EXPECT_EQ(level.GetRootGameObjects().back(), &root);
}

/// Counts the calls it gets.
class CountingObserver : public Engine::PoseObserver {
public:
    int calls = 0;
    void OnPoseInvalidated(Transform&) override { ++calls; }
};


/// How the mover's ancestors stand when the pose is set: the combined setter reads their cached
/// matrices, so the cases leave them fresh, out of date, or with an inverse kept from an older pose.
struct PoseSetterCase {
    const char* name;
    bool parented;
    // Runs on both hierarchies after the mover and its child are in place, so it must set the same
    // values each time.
    std::function<void(Transform& grandparent, Transform& parent)> before;
};

// Setting both values at once must match the separate setters in every bit, while telling the
// child's observer a single time. The cases differ in how much of the ancestors' cached state is
// current when the setter runs.
TEST(TransformTest, SetPositionAndRotationGivesTheBitsOfTheTwoSettersAndMarksTheSubtreeOnce) {
    const PoseSetterCase cases[] = {
        {"at the root", false, [](Transform&, Transform&) {}},
        {"under a turned scaled parent, read before", true,
         [](Transform& g, Transform& p) {
             g.SetLocalRotation(AboutZ(33.0f));
             p.SetLocalScale({1.7f, 0.6f, 1.0f});
             p.SetLocalPosition({3.1f, -2.2f, 0.4f});
             (void)p.worldToLocalMatrix();
         }},
        {"under a parent moved since its last read", true,
         [](Transform& g, Transform& p) {
             (void)p.worldToLocalMatrix();
             // The inverse read just before belongs to the older pose. Turning the world position
             // into a local one with it would put the mover in the wrong place.
             g.SetLocalPosition({-7.5f, 1.25f, 0.0f});
             p.SetLocalRotation(AboutZ(-61.0f));
         }},
        {"under a parent whose rotation alone was read", true,
         [](Transform& g, Transform& p) {
             g.SetLocalRotation(AboutZ(170.0f));
             // Here the parent's rotation is read but not its matrix, so the one is current while
             // the other is not. The mirrored scale makes a matrix that was left out of date
             // easier to notice.
             p.SetLocalScale({-1.0f, 2.0f, 1.0f});
             (void)p.rotation();
         }},
    };
    const glm::vec3 position{4.3f, 9.1f, -0.5f};
    const glm::quat rotation = AboutZ(217.3f);
    for (const PoseSetterCase& c : cases) {
        // Two identical hierarchies: one set the long way, one with the combined call.
        TestRuntime t;
        // Index 0 is moved with the two separate setters and serves as the reference, index 1 with
        // the combined call.
        Transform* movers[2] = {};
        Transform* children[2] = {};
        for (int i = 0; i < 2; ++i) {
            Transform& grandparent = t.CreateObject("Grandparent").transform();
            Transform& parent = t.CreateObject("Parent").transform();
            parent.SetParent(&grandparent, false);
            Transform& mover = t.CreateObject("Mover").transform();
            if (c.parented) mover.SetParent(&parent, false);
            mover.SetLocalPosition({0.5f, 0.5f, 0.0f});
            Transform& child = t.CreateObject("Child").transform();
            child.SetParent(&mover, false);
            child.SetLocalPosition({1.5f, -0.25f, 0.0f});
            (void)child.position();
            // Must come after the child's position read above and before the rotation read below,
            // otherwise the ancestors would not be in the state that the case describes.
            c.before(grandparent, parent);
            // Brings the rotations up to date but not the matrices, so the subtree has a pose to
            // lose while the ancestors stay as the case left them.
            (void)child.rotation();
            movers[i] = &mover;
            children[i] = &child;
        }
        CountingObserver childObserver;
        // Watches the second hierarchy alone, so the separate setters on the first one do not add
        // to the count.
        children[1]->AddPoseObserver(childObserver);
        const std::uint64_t versionBefore = movers[1]->poseVersion();

        movers[0]->SetPosition(position);
        movers[0]->SetRotation(rotation);
        movers[1]->SetPositionAndRotation(position, rotation);

        EXPECT_NE(movers[1]->poseVersion(), versionBefore) << c.name;
        // One notice has to cover both the new position and the new rotation, for a transform that
        // was not set itself but lies below the mover.
        EXPECT_EQ(childObserver.calls, 1) << c.name;
        EXPECT_TRUE(SameBits(movers[1]->localPosition(), movers[0]->localPosition())) << c.name;
        EXPECT_TRUE(SameBits(movers[1]->localRotation(), movers[0]->localRotation())) << c.name;
        EXPECT_TRUE(SameBits(movers[1]->position(), movers[0]->position())) << c.name;
        EXPECT_TRUE(SameBits(movers[1]->rotation(), movers[0]->rotation())) << c.name;
        EXPECT_TRUE(SameBits(children[1]->position(), children[0]->position())) << c.name;
        // A wider tolerance than usual, as the position went into the parent's space and back and
        // picked up rounding on both ways.
        ExpectNear(movers[1]->position(), position, 1e-3f);
        EXPECT_LT(AngleGap(movers[1]->angleZ(), 217.3f), 1e-3f) << c.name;
    }
}

struct PoseChangeCase {
    const char* name;
    // Run twice in a row on the same hierarchy. The first run must make the watched pose out of
    // date; the second must find it so already.
    std::function<void(Transform& grandparent, Transform& parent, Transform& watched)> change;
};

// An observer is told when a pose goes from current to out of date, not at each change. Further
// changes are silent until the pose is read again, so an observer that wants more news has to have
// the pose read in between.
TEST(PoseObserverTest, EveryKindOfPoseChangeIsToldOnceUntilThePoseIsReadAgain) {
    const PoseChangeCase cases[] = {
        {"moved", [](Transform&, Transform&, Transform& w) { w.SetPosition({1.0f, 2.0f, 0.0f}); }},
        {"turned", [](Transform&, Transform&, Transform& w) { w.SetLocalRotation(AboutZ(30.0f)); }},
        {"scaled", [](Transform&, Transform&, Transform& w) { w.SetLocalScale({2.0f, 2.0f, 1.0f}); }},
        {"parent moved", [](Transform&, Transform& p, Transform&) { p.SetLocalPosition({0.0f, 5.0f, 0.0f}); }},
        {"grandparent turned", [](Transform& g, Transform&, Transform&) { g.SetEulerAngles({0.0f, 0.0f, 45.0f}); }},
        {"re-parented", [](Transform& g, Transform&, Transform& w) { w.SetParent(&g, false); }},
    };
    for (const PoseChangeCase& c : cases) {
        TestRuntime t;
        Transform& grandparent = t.CreateObject("Grandparent").transform();
        Transform& parent = t.CreateObject("Parent").transform();
        parent.SetParent(&grandparent);
        Transform& watched = t.CreateObject("Watched").transform();
        watched.SetParent(&parent);
        watched.SetLocalPosition({1.0f, 0.0f, 0.0f});
        CountingObserver observer;
        watched.AddPoseObserver(observer);
        EXPECT_EQ(observer.watched(), &watched) << c.name;
        // Rotation and position are both read so that the pose is current and the next change has
        // something to report.
        watched.rotation();
        (void)watched.position();
        c.change(grandparent, parent, watched);
        EXPECT_EQ(observer.calls, 1) << c.name;
        c.change(grandparent, parent, watched);
        EXPECT_EQ(observer.calls, 1) << c.name << ": still out of date, nothing new to tell";
        (void)watched.position();
        watched.rotation();
        // The grandparent is still above the watched transform in all cases, directly so after
        // "re-parented", so moving it must produce the second call.
        grandparent.SetLocalPosition({-3.0f, 0.0f, 0.0f});
        EXPECT_EQ(observer.calls, 2) << c.name;
    }
}

TEST(PoseObserverTest, ObserversOfOneTransformAreAllToldAndCanLeave) {
    TestRuntime t;
    Transform& watched = t.CreateObject("Watched").transform();
    CountingObserver first;
    CountingObserver second;
    watched.AddPoseObserver(first);
    watched.AddPoseObserver(second);
    watched.AddPoseObserver(first);  // already watching: no second entry
    (void)watched.position();
    watched.rotation();
    watched.SetPosition({1.0f, 0.0f, 0.0f});
    // One call although this observer was added twice; a second entry would have counted 2.
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);

    watched.RemovePoseObserver(first);
    EXPECT_EQ(first.watched(), nullptr);
    (void)watched.position();
    watched.rotation();
    watched.SetPosition({2.0f, 0.0f, 0.0f});
    // The removed observer stays at 1 while the remaining one goes on to 2, so taking one out does
    // not disturb the other.
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 2);

    Transform& other = t.CreateObject("Other").transform();
    // An observer watches one transform at a time, so adding it here ends its watch on the first.
    // That is why its count stays at 2 when the first transform moves below.
    other.AddPoseObserver(second);  // moves over from the first transform
    EXPECT_EQ(second.watched(), &other);
    (void)watched.position();
    watched.rotation();
    watched.SetPosition({3.0f, 0.0f, 0.0f});
    EXPECT_EQ(second.calls, 2);
    other.RemovePoseObserver(first);  // not watching it: nothing happens
    EXPECT_EQ(first.watched(), nullptr);
}

// Neither side has to outlive the other: an observer that ends takes itself off the transform, and
// a transform that ends clears the observer's pointer.
TEST(PoseObserverTest, EitherSideMayGoFirst) {
    TestRuntime t;
    GameObject& object = t.CreateObject("Watched");
    {
        CountingObserver shortLived;
        object.transform().AddPoseObserver(shortLived);
    }
    object.transform().SetPosition({1.0f, 0.0f, 0.0f});  // the gone observer is not called

    CountingObserver longLived;
    object.transform().AddPoseObserver(longLived);
    t.runtime().DestroyImmediate(object);
    // With the pointer cleared, the observer's own end does not reach back to a transform that is
    // gone.
    EXPECT_EQ(longLived.watched(), nullptr);
}

// The version belongs to the runtime, not to the object, and changes when a layer really changes.
// Code that compares it with a remembered value can skip work while it stays equal.
TEST(GameObjectLayerTest, OnlyARealLayerChangeChangesTheLayerVersion) {
    TestRuntime t;
    GameObject& object = t.CreateObject("Object");
    const std::uint64_t start = t.runtime().layerVersion();
    // Sets the layer the object already has, without assuming which one a new object starts with.
    object.SetLayer(object.layer());
    EXPECT_EQ(t.runtime().layerVersion(), start);
    object.SetLayer(9);
    EXPECT_EQ(object.layer(), 9);
    const std::uint64_t changed = t.runtime().layerVersion();
    EXPECT_NE(changed, start);
    object.SetLayer(9);
    EXPECT_EQ(t.runtime().layerVersion(), changed);
}

}  // namespace
}  // namespace Tamberlo::Testing
