/*
 * Drives a small two-wheeled car over flat ground and checks how WheelJoint2D passes its motor,
 * suspension and body settings on to the Box2D joint beneath it. SetUp builds the car with one
 * joint component per wheel on the chassis, and Drive switches on both motors. A test then changes
 * settings, calls Step to let the simulation react, and looks at the motion of the bodies or at
 * the b2WheelJoint from joint(). That pointer is null while there is no joint, so it has to be
 * fetched again after a body is recreated.
 */
#include "engine/physics/WheelJoint2D.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsScene.h"

namespace Tamberlo::Engine::Testing {
namespace {

// A 2 m chassis on two wheels of radius 0.3 m standing on long flat ground.
class WheelJoint2DTest : public PhysicsScene {
protected:
    Rigidbody2D* chassis = nullptr;
    // Index 0 is the back wheel at x = -0.7 and index 1 the front wheel at 0.7; joints uses the
    // same order.
    Rigidbody2D* wheels[2] = {nullptr, nullptr};
    WheelJoint2D* joints[2] = {nullptr, nullptr};

    void SetUp() override {
        Ground("Ground", -100.0f, 100.0f);
        chassis = &Box("Chassis", {0.0f, 0.9f}, {2.0f, 0.4f});
        const float xs[2] = {-0.7f, 0.7f};
        for (int i = 0; i < 2; ++i) {
            wheels[i] = &Ball(i == 0 ? "BackWheel" : "FrontWheel", {xs[i], 0.3f}, 0.3f);
            wheels[i]->GetComponent<Collider2D>()->SetSharedMaterial(&grip);
            joints[i] = &chassis->gameObject().AddComponent<WheelJoint2D>();
            // The anchor is in chassis coordinates: 0.9 - 0.6 = 0.3, the height of the wheel's
            // centre, so the suspension starts without an offset.
            joints[i]->SetAnchor({xs[i], -0.6f});
            joints[i]->SetConnectedBody(wheels[i]);
            joints[i]->SetMaxMotorTorque(50.0f);
        }
    }
    void Drive(float degreesPerSecond) {
        for (WheelJoint2D* j : joints) {
            j->SetUseMotor(true);
            j->SetMotorSpeed(degreesPerSecond);
        }
    }
    PhysicsMaterial2D& grip = runtime.assets().Create<PhysicsMaterial2D>("WheelGrip", 1.0f, 0.0f);
};

TEST_F(WheelJoint2DTest, JointsExistWithTheirSettings) {
    for (WheelJoint2D* j : joints) {
        ASSERT_NE(j->joint(), nullptr);
        EXPECT_EQ(j->joint()->GetBodyA(), chassis->body());
        // SetUp leaves these three alone, so they are the component's defaults. An angle of 90
        // degrees puts the suspension axis along the chassis's y.
        EXPECT_FLOAT_EQ(j->frequency(), 2.0f);
        EXPECT_FLOAT_EQ(j->dampingRatio(), 0.7f);
        EXPECT_FLOAT_EQ(j->angle(), 90.0f);
        EXPECT_GT(j->joint()->GetStiffness(), 0.0f);
    }
}

TEST_F(WheelJoint2DTest, MotorSpeedSignDecidesTheDirection) {
    struct Case {
        float speed;
        float direction;  // sign of the expected travel along x
    } cases[] = {{-360.0f, 1.0f}, {360.0f, -1.0f}};
    for (const Case& c : cases) {
        // Both cases use the same car, so place and speed are put back first; otherwise the travel
        // of the first case would count against the second.
        chassis->transform().SetPosition({0.0f, 0.9f, 0.0f});
        for (int i = 0; i < 2; ++i) wheels[i]->transform().SetPosition({i == 0 ? -0.7f : 0.7f, 0.3f, 0.0f});
        for (Rigidbody2D* b : {chassis, wheels[0], wheels[1]}) {
            b->SetVelocity({0.0f, 0.0f});
            b->SetAngularVelocity(0.0f);
        }
        Step(10);
        Drive(c.speed);
        Step(100);
        // The factor folds both directions into one check: at +360 the car goes left, and x = -3
        // gives -3 * -1 = 3, which is above 2.
        EXPECT_GT(chassis->position().x * c.direction, 2.0f) << c.speed;
        EXPECT_NEAR(joints[1]->jointSpeed(), c.speed, 20.0f) << c.speed;
        EXPECT_GT(wheels[1]->angularVelocity() * c.speed, 0.0f) << c.speed;
    }
}

TEST_F(WheelJoint2DTest, MotorSettingsChangeTheLiveJoint) {
    Step(10);
    const float start = chassis->position().x;
    Step(30);
    EXPECT_NEAR(chassis->position().x, start, 0.01f);  // motor off: it stands
    Drive(-360.0f);
    // No Step lies between Drive and this check, so the setters must reach the existing
    // b2WheelJoint at once.
    EXPECT_TRUE(joints[0]->joint()->IsMotorEnabled());
    Step(30);
    EXPECT_GT(chassis->position().x, start + 0.5f);
    for (WheelJoint2D* j : joints) j->SetMaxMotorTorque(0.0f);
    EXPECT_FLOAT_EQ(joints[0]->joint()->GetMaxMotorTorque(), 0.0f);
    for (WheelJoint2D* j : joints) j->SetUseMotor(false);
    EXPECT_FALSE(joints[1]->joint()->IsMotorEnabled());
}

TEST_F(WheelJoint2DTest, ZeroFrequencyMakesTheSuspensionRigid) {
    struct Case {
        float frequency;
        float minSag, maxSag;  // chassis sinking onto the wheels, metres (positive translation)
    } cases[] = {{0.0f, -0.02f, 0.02f}, {5.0f, 0.02f, 0.3f}};
    // Box2D derives the spring from the reduced mass of the two bodies, which stays below the mass
    // of the lighter one. A heavy chassis therefore adds load faster than stiffness, and the
    // springy case sinks by a measurable amount.
    chassis->SetMass(10.0f);
    for (const Case& c : cases) {
        for (WheelJoint2D* j : joints) j->SetFrequency(c.frequency);
        Step(100);
        for (WheelJoint2D* j : joints) {
            EXPECT_GT(j->jointTranslation(), c.minSag) << c.frequency;
            EXPECT_LT(j->jointTranslation(), c.maxSag) << c.frequency;
        }
    }
}

TEST_F(WheelJoint2DTest, SpringFollowsEveryChangeOfMassOrSettingBetweenSteps) {
    // The spring is worked out again only when what it depends on changes: each case changes one
    // of those and the joints must show the spring of the new values at the next step.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool springChanges;
    } cases[] = {
        {"nothing", [] {}, false},
        {"chassis mass set", [this] { chassis->SetMass(25.0f); }, true},
        {"wheel shape grown",
         [this] { wheels[0]->GetComponent<CircleCollider2D>()->SetRadius(0.45f); }, true},
        {"frequency changed", [this] { joints[1]->SetFrequency(3.5f); }, true},
        {"damping ratio changed", [this] { joints[0]->SetDampingRatio(0.2f); }, true},
        {"made rigid", [this] { joints[0]->SetFrequency(0.0f); }, true},
        {"springy again", [this] { joints[0]->SetFrequency(2.0f); }, true},
        {"wheel recreated", [this] {
             wheels[1]->SetEnabled(false);
             wheels[1]->SetEnabled(true);
         }, false},
    };
    Step();
    // Nothing is reset between rows, so their order matters: "springy again" needs the joint that
    // "made rigid" left behind.
    for (const Case& c : cases) {
        // Numbers are kept rather than the joint pointers, because "wheel recreated" destroys the
        // joint they would point to.
        float before[2][2];
        for (int i = 0; i < 2; ++i) {
            before[i][0] = joints[i]->joint()->GetStiffness();
            before[i][1] = joints[i]->joint()->GetDamping();
        }
        c.change();
        Step();
        bool changed = false;
        for (int i = 0; i < 2; ++i) {
            b2WheelJoint* j = joints[i]->joint();
            ASSERT_NE(j, nullptr) << c.name;
            const bool rigid = joints[i]->frequency() == 0.0f;
            float stiffness = 0.0f, damping = 0.0f;
            if (!rigid)
                b2LinearStiffness(stiffness, damping, joints[i]->frequency(), joints[i]->dampingRatio(),
                                  j->GetBodyA(), j->GetBodyB());
            // Exact equality works because the expected values come from the same Box2D function
            // with the same inputs; a spring left over from older masses would differ.
            EXPECT_EQ(j->GetStiffness(), stiffness) << c.name << " joint " << i;
            EXPECT_EQ(j->GetDamping(), damping) << c.name << " joint " << i;
            // A rigid joint has zero stiffness and damping, so the translation limit has to hold
            // the wheel in place instead.
            EXPECT_EQ(j->IsLimitEnabled(), rigid) << c.name << " joint " << i;
            changed = changed || j->GetStiffness() != before[i][0] || j->GetDamping() != before[i][1];
        }
        EXPECT_EQ(changed, c.springChanges) << c.name;
    }
}

TEST_F(WheelJoint2DTest, RejectsNegativeSettings) {
    EXPECT_THROW(joints[0]->SetFrequency(-1.0f), ArgumentOutOfRangeError);
    EXPECT_THROW(joints[0]->SetDampingRatio(-0.1f), ArgumentOutOfRangeError);
    EXPECT_THROW(joints[0]->SetMaxMotorTorque(-5.0f), ArgumentOutOfRangeError);
    EXPECT_FLOAT_EQ(joints[0]->frequency(), 2.0f);
}

TEST_F(WheelJoint2DTest, JointComesBackWhenABodyIsRecreatedAndGoesWithIt) {
    // Disabling the body removes the joint at once, without a Step, and jointSpeed must then
    // answer 0 instead of reading a joint that is gone.
    wheels[0]->SetEnabled(false);
    EXPECT_EQ(joints[0]->joint(), nullptr);
    EXPECT_FLOAT_EQ(joints[0]->jointSpeed(), 0.0f);
    wheels[0]->SetEnabled(true);
    Step();
    ASSERT_NE(joints[0]->joint(), nullptr);
    EXPECT_EQ(joints[0]->joint()->GetBodyB(), wheels[0]->body());

    joints[1]->SetEnabled(false);
    EXPECT_EQ(joints[1]->joint(), nullptr);
    runtime.DestroyImmediate(wheels[0]->gameObject());
    Step(50);  // the wheel that lost its joint rolls away, nothing dangles
    EXPECT_EQ(joints[0]->joint(), nullptr);
    EXPECT_EQ(joints[0]->connectedBody(), nullptr);
}

TEST_F(WheelJoint2DTest, DisabledJointsLetTheWheelsFall) {
    // The whole car is lifted with its 0.6 m spacing kept. Without gravity on the chassis, a joint
    // that still worked would hold the wheels near it or let their weight pull it down; the two
    // checks rule out both.
    chassis->transform().SetPosition({0.0f, 5.0f, 0.0f});
    for (int i = 0; i < 2; ++i) wheels[i]->transform().SetPosition({i == 0 ? -0.7f : 0.7f, 4.4f, 0.0f});
    for (WheelJoint2D* j : joints) j->SetEnabled(false);
    chassis->SetGravityScale(0.0f);
    Step(30);
    EXPECT_GT(chassis->position().y, 4.9f);
    EXPECT_LT(wheels[0]->position().y, 3.0f);
}

}  // namespace
}  // namespace Tamberlo::Engine::Testing
