/*
 * Drives a vehicle through the same channels and physics it meets in play and checks its motor
 * command, boost, flight detection, behaviour on its roof, destruction and delivery loading. A
 * typical test lays ground, spawns a vehicle, lets it settle, presses or releases buttons, steps
 * the runtime and reads the controller's fields. Changes to data and the configure callback have
 * to come before Spawn, because creation takes its values from them. Tests that spawn in a loop
 * destroy the vehicle at the end of each round, so that the next one starts alone.
 */
#include "vehicle/VehicleController.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/GameEndedChannel.h"
#include "core/GameStateChannel.h"
#include "core/LevelTask.h"
#include "core/LevelTasksController.h"
#include "core/VehicleDamageChannel.h"
#include "core/VehicleSteeringChannel.h"
#include "core/VoidEventChannel.h"
#include "engine/core/ArgumentOutOfRangeError.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "level/GameSpawner.h"
#include "level/SpawnData.h"
#include "vehicle/VehicleDamageReporter.h"
#include "vehicle/VehicleTestRig.h"

namespace Tamberlo::Testing {
namespace {

class VehicleControllerTest : public VehicleTestRig {
protected:
    // Expected values are worked out from the loop's own frame length, so they follow the frame
    // rate instead of assuming one.
    float FrameSeconds() { return t.loop().frameSeconds(); }
};

TEST_F(VehicleControllerTest, CreationCopiesTheVehicleData) {
    Ground();
    VehicleController& v = Spawn();
    struct Field {
        const char* name;
        float got;
        float want;
    } fields[] = {
        {"maxFrontSpeed", v.maxFrontSpeed, 1800.0f},
        {"maxBackSpeed", v.maxBackSpeed, 900.0f},
        {"boostForce", v.boostForce, 40.0f},
        {"boostDecrementSpeed", v.boostDecrementSpeed, 0.5f},
        {"maxMotorForce", v.maxMotorForce, 6.0f},
        {"acceleration", v.acceleration, 0.9f},
        {"dampingRatio", v.dampingRatio, 0.7f},
        {"frequency", v.frequency, 4.0f},
        {"rotationSpeed", v.rotationSpeed, 5.0f},
        {"upSideDownRotationMultiplier", v.upSideDownRotationMultiplier, 3.0f},
        {"checkIfFlyThreshold", v.checkIfFlyThreshold, 0.1f},
        {"centerOfMassLerpSpeed", v.centerOfMassLerpSpeed, 0.3f},
        {"wheelsFriction", static_cast<float>(v.wheelsFriction), 3.0f},
    };
    for (const Field& f : fields) EXPECT_FLOAT_EQ(f.got, f.want) << f.name;
    // Without this check an empty list would let the joint loop below pass while testing nothing.
    ASSERT_EQ(v.wheels.size(), 2u);
    for (Engine::WheelJoint2D* joint : v.wheels) {
        EXPECT_FLOAT_EQ(joint->maxMotorTorque(), 6.0f);
        EXPECT_FLOAT_EQ(joint->motorSpeed(), 0.0f);
        EXPECT_FLOAT_EQ(joint->dampingRatio(), 0.7f);
        EXPECT_FLOAT_EQ(joint->frequency(), 4.0f);
        EXPECT_FLOAT_EQ(joint->angle(), 90.0f);
    }
    for (Engine::CircleCollider2D* wheel : v.wheelColliders) EXPECT_EQ(wheel->sharedMaterial(), &grip);
    EXPECT_EQ(v.centerOfMass, glm::vec2(0.0f, -0.2f));
    EXPECT_EQ(v.currentCenterOfMass, glm::vec2(0.0f, -0.2f));
    ASSERT_NE(v.rb, nullptr);
    EXPECT_NEAR(v.rb->centerOfMass().y, -0.2f, 1e-5f);
    EXPECT_TRUE(v.isGame);
}

TEST_F(VehicleControllerTest, ManualConfigurationKeepsTheAuthoredValuesUntilInitMotionParameters) {
    Ground();
    // Two fields are set by hand and the rest are left alone. After Spawn the speed is still 1234,
    // and maxBackSpeed reads 1000 rather than the 900 that copying the data gives, so nothing was
    // copied.
    configure = [](VehicleController& c) {
        c.manualConfiguration = true;
        c.maxFrontSpeed = 1234.0f;
        c.centerOfMass = {0.1f, -0.3f};
    };
    VehicleController& v = Spawn();
    EXPECT_FLOAT_EQ(v.maxFrontSpeed, 1234.0f);
    EXPECT_FLOAT_EQ(v.maxBackSpeed, 1000.0f);
    EXPECT_FLOAT_EQ(v.rotationSpeed, 15.0f);
    EXPECT_FLOAT_EQ(v.boostDecrementSpeed, 1.0f);
    EXPECT_EQ(v.currentCenterOfMass, glm::vec2(0.1f, -0.3f));
    EXPECT_NEAR(v.rb->centerOfMass().x, 0.1f, 1e-5f);
    EXPECT_NEAR(v.rb->centerOfMass().y, -0.3f, 1e-5f);
    // The joints keep what the template gave them.
    EXPECT_FLOAT_EQ(v.wheels[0]->frequency(), 2.0f);
    EXPECT_EQ(v.wheelColliders[0]->sharedMaterial(), nullptr);

    // The explicit call copies the data although manualConfiguration is still true: the speed goes
    // from 1234 to 1800, the joints and wheel material are set, and the body's centre of mass
    // moves back to -0.2.
    v.InitMotionParameters();
    EXPECT_FLOAT_EQ(v.maxFrontSpeed, 1800.0f);
    EXPECT_FLOAT_EQ(v.wheels[0]->frequency(), 4.0f);
    EXPECT_EQ(v.wheelColliders[1]->sharedMaterial(), &grip);
    EXPECT_NEAR(v.rb->centerOfMass().y, -0.2f, 1e-5f);
}

TEST_F(VehicleControllerTest, PedalsApproachTheirTargetSpeedByTheAccelerationRule) {
    // Motor speed and travel have opposite signs: a target of -1800 rolls the vehicle towards
    // positive x.
    struct Case {
        VehicleButtonType pedal;
        float target;     // motor speed aimed at
        float direction;  // expected sign of travel along x
    } cases[] = {{VehicleButtonType::FRONT, -1800.0f, 1.0f}, {VehicleButtonType::BACK, 900.0f, -1.0f}};
    Ground(-200.0f, 200.0f);
    for (const Case& c : cases) {
        VehicleController& v = Spawn();
        Settle();
        const float startX = v.transform().position().x;
        Press(c.pedal);
        // Each frame closes a fixed share of the remaining gap. At 60 frames a second the share is
        // 0.9 / 60 = 0.015, so from 0 towards -1800 the first frame gives -27 and the second -27 -
        // 1773 * 0.015, about -53.6.
        const float fraction = FrameSeconds() * data.acceleration;
        float expected = 0.0f;
        for (int frame = 0; frame < 180; ++frame) {
            t.Step();
            expected += (c.target - expected) * fraction;
            // An assertion rather than an expectation, because once the two values part the
            // difference would be reported again for the frames that follow.
            ASSERT_NEAR(v.movement, expected, 0.05f) << ToString(c.pedal) << " frame " << frame;
        }
        for (Engine::WheelJoint2D* joint : v.wheels) {
            EXPECT_TRUE(joint->useMotor());
            EXPECT_FLOAT_EQ(joint->motorSpeed(), v.Motor().motorSpeed);
            EXPECT_FLOAT_EQ(joint->maxMotorTorque(), 6.0f);
        }
        // Multiplying by the direction turns travel either way into a positive distance, so one
        // bound serves both pedals.
        EXPECT_GT((v.transform().position().x - startX) * c.direction, 5.0f) << ToString(c.pedal);
        Release(c.pedal);
        // The next round spawns on the same ground; a vehicle left here would stand in its way and
        // take part in the run.
        runtime().DestroyImmediate(v.gameObject());
    }
}

TEST_F(VehicleControllerTest, LastPedalWinsAndPitchFollowsTheTable) {
    Ground();
    VehicleController& v = Spawn();
    using B = VehicleButtonType;
    // The steps act on one vehicle, so each starts from the buttons still held. Pressing BACK over
    // a held FRONT gives -1, and releasing BACK returns to 1 because FRONT is still down. Later
    // FRONT is released while BACK is held, and the input stays at -1.
    struct Step {
        B button;
        bool press;
        float input;
        float pitch;
    } steps[] = {
        {B::FRONT, true, 1.0f, 1.5f},  {B::BACK, true, -1.0f, 1.5f},   {B::BOOST, true, -1.0f, 2.0f},
        {B::BACK, false, 1.0f, 2.0f},   // the pedal handed back keeps the pitch
        {B::BOOST, false, 1.0f, 1.0f},  // a boost stop idles the pitch even with a pedal held
        {B::BACK, true, -1.0f, 1.5f},  {B::FRONT, false, -1.0f, 1.5f}, {B::BACK, false, 0.0f, 1.0f},
    };
    for (const Step& s : steps) {
        if (s.press)
            Press(s.button);
        else
            Release(s.button);
        const std::string what = ToString(s.button) + (s.press ? " pressed" : " released");
        EXPECT_FLOAT_EQ(v.inputHorizontalValueRaw, s.input) << what;
        EXPECT_FLOAT_EQ(v.EnginePitchTarget(), s.pitch) << what;
    }
    EXPECT_FALSE(v.frontPressed);
    EXPECT_FALSE(v.backPressed);
    EXPECT_FALSE(v.boostPressed);
}

TEST_F(VehicleControllerTest, AnUnknownButtonIsRejectedAndChangesNothing) {
    Ground();
    VehicleController& v = Spawn();
    Press(VehicleButtonType::FRONT);
    // The cast yields a value that the controller has no case for. FRONT is held first so that
    // there is state to spoil: after both the rejected press and the rejected release the input
    // must still be 1 and the pitch 1.5.
    const auto bad = static_cast<VehicleButtonType>(7);
    for (bool pressed : {true, false}) {
        try {
            channels.vehicleSteering->RaiseEvent(bad, pressed);
            // Reached when RaiseEvent returns normally. The error has to travel out of the
            // listener and through the channel to whoever raised the event.
            ADD_FAILURE() << "no error for pressed=" << pressed;
        } catch (const Engine::ArgumentOutOfRangeError& e) {
            EXPECT_EQ(e.ArgumentName(), "vehicleButtonType");
        }
        EXPECT_FLOAT_EQ(v.inputHorizontalValueRaw, 1.0f);
        EXPECT_TRUE(v.frontPressed);
        EXPECT_FLOAT_EQ(v.EnginePitchTarget(), 1.5f);
    }
}

TEST_F(VehicleControllerTest, ReleasingThePedalsCoastsFastAndBrakesSlow) {
    Ground(-200.0f, 400.0f);
    VehicleController& v = Spawn();
    Settle();

    // Rolling forwards fast: motors off, the speed command kept and decaying by a hundredth of a second's
    // share.
    Press(VehicleButtonType::FRONT);
    t.StepSeconds(3.0f);
    ASSERT_GT(v.velocity.x, 2.0f);
    Release(VehicleButtonType::FRONT);
    t.StepSeconds(0.1f);
    for (Engine::WheelJoint2D* joint : v.wheels) {
        EXPECT_FALSE(joint->useMotor());
        // The joints read 0 while v.movement still holds the old command, so the two must not be
        // taken for the same value during coasting.
        EXPECT_FLOAT_EQ(joint->motorSpeed(), 0.0f);
        EXPECT_FLOAT_EQ(joint->maxMotorTorque(), 6.0f);
    }
    // At 60 frames a second, three seconds of the pedal bring the command to about -1680 of the
    // -1800 aimed at. The short coast takes away less than 2, so a value below -1000 shows it was
    // kept.
    const float kept = v.movement;
    EXPECT_LT(kept, -1000.0f);
    t.Step();
    // At 60 frames a second the factor is 1 - 1/6000, which takes about 0.28 off a command of
    // -1680. The tolerance of 0.01 is small enough to tell this from no decay.
    EXPECT_NEAR(v.movement, kept * (1.0f - FrameSeconds() / 100.0f), 0.01f);

    // Pressing again resumes from the kept command rather than from 0.
    Press(VehicleButtonType::FRONT);
    t.Step();
    // One frame from -1680 towards -1800 gives about -1682, which passes the bound of roughly
    // -1663. A restart from 0 would reach just -27.
    EXPECT_LT(v.movement, kept * 0.99f);
    Release(VehicleButtonType::FRONT);

    // Rolling backwards: the command drops to 0 at the next physics step.
    Press(VehicleButtonType::BACK);
    t.StepSeconds(4.0f);
    ASSERT_LT(v.velocity.x, 0.0f);
    Release(VehicleButtonType::BACK);
    t.StepSeconds(0.05f);
    EXPECT_FLOAT_EQ(v.movement, 0.0f);
}

TEST_F(VehicleControllerTest, TheEndOfTheLevelStopsTheInputAndSlowsTheVehicle) {
    Ground(-200.0f, 400.0f);
    VehicleController& v = Spawn();
    Settle();
    Press(VehicleButtonType::FRONT);
    t.StepSeconds(2.0f);
    // The static state is set before the event goes out, so a listener that asks GameController
    // during the event sees the new state. The event carries the new state first and the previous
    // one second.
    GameController::SetGameStateValue(GameState::STATE_ENDED);
    channels.gameState->RaiseEvent(GameState::STATE_ENDED, GameState::STATE_PLAY);
    EXPECT_FLOAT_EQ(v.inputHorizontalValueRaw, 0.0f);
    EXPECT_FLOAT_EQ(v.rb->linearDrag(), 1.0f);
    const float before = v.movement;
    t.Step();
    // The divisor is 10 here against 100 for ordinary coasting, so the command fades ten times as
    // fast once the level has ended.
    EXPECT_NEAR(v.movement, before * (1.0f - FrameSeconds() / 10.0f), 0.01f);

    // A press after the end still sets the input. That gives the next event something to clear:
    // the input staying at -1 shows that STATE_PAUSED does not reset it as STATE_ENDED did.
    Press(VehicleButtonType::BACK);
    EXPECT_FLOAT_EQ(v.inputHorizontalValueRaw, -1.0f);
    // Other states leave the drag alone.
    channels.gameState->RaiseEvent(GameState::STATE_PAUSED, GameState::STATE_ENDED);
    EXPECT_FLOAT_EQ(v.inputHorizontalValueRaw, -1.0f);
}

TEST_F(VehicleControllerTest, BoostPushesAlongTheChassisOwnForwardAxisWhileHeld) {
    // Without gravity or ground the boost is the one outside force, so the speed gained can be
    // worked out directly.
    Engine::Physics2D::Of(runtime()).SetGravity({0.0f, 0.0f});
    // With the chassis' centre of mass on the line of the whole vehicle's, the push turns nothing.
    data.centerOfMass = {0.0f, kWheelY};
    // Turned a quarter left, the chassis' forward axis points straight up.
    VehicleController& v = Spawn({0.0f, 10.0f}, 90.0f);
    t.Step(5);
    Press(VehicleButtonType::BOOST);
    EXPECT_TRUE(v.boostPressed);
    // The force acts in physics steps, so the time is taken from the fixed clock; half a second of
    // frames need not hold exactly half a second of steps.
    const double start = runtime().time().fixedTime();
    t.StepSeconds(0.5f);
    const float seconds = static_cast<float>(runtime().time().fixedTime() - start);
    // The push on the chassis has to move the jointed wheels too, so the whole vehicle's mass
    // counts. A force of 40 over 0.5 seconds gives 40 / 3 * 0.5, about 6.7, with 15 percent
    // allowed either way.
    const float totalMass = 3.0f;
    const glm::vec2 speed = v.rb->velocity();
    EXPECT_NEAR(speed.y, data.boostForce / totalMass * seconds,
                0.15f * data.boostForce / totalMass * seconds);
    EXPECT_NEAR(speed.x, 0.0f, 0.05f);
    EXPECT_NEAR(v.transform().angleZ(), 90.0f, 1.0f);

    Release(VehicleButtonType::BOOST);
    EXPECT_FALSE(v.boostPressed);
    t.Step(2);
    // Speed is sampled after the release has had time to act. With no gravity it must then hold
    // steady, while a boost still running would add about 6.7 in the same half second.
    const float coasting = v.rb->velocity().y;
    t.StepSeconds(0.5f);
    EXPECT_NEAR(v.rb->velocity().y, coasting, 0.1f);
}

TEST_F(VehicleControllerTest, FliesOnlyAfterTheThresholdOffTheGroundAndDriftsItsCentreOfMass) {
    Ground();
    VehicleController& v = Spawn();
    Settle();
    ASSERT_FALSE(v.frontWheelOnAir);
    ASSERT_FALSE(v.backWheelOnAir);
    Throw(v, {0.0f, 9.0f});
    ASSERT_TRUE(t.StepUntil([&] { return v.checkIfFly; }, 30));
    EXPECT_TRUE(v.chassisOnAir && v.frontWheelOnAir && v.backWheelOnAir);
    EXPECT_FALSE(v.fly);
    // The frame in which the wheels left the ground already counted towards the threshold.
    int frames = 1;
    // The limit of 60 ends the loop if the vehicle never flies, and the frame count then fails the
    // comparison below.
    while (!v.fly && frames < 60) {
        t.Step();
        ++frames;
    }
    // At 60 frames a second a threshold of 0.1 is 6 frames. Taking off 1e-4 before rounding up
    // keeps a quotient such as 6.000001 from becoming 7.
    const int expected = static_cast<int>(std::ceil(data.checkIfFlyThreshold / FrameSeconds() - 1e-4f));
    EXPECT_EQ(frames, expected);

    // In flight the centre of mass is drawn gradually towards the chassis' origin.
    t.Step(10);
    // The two bounds show a gradual move: above -0.2 it has left its starting point, and below
    // -0.05 it has not jumped to the origin.
    const float drifted = v.rb->centerOfMass().y;
    EXPECT_GT(drifted, -0.2f);
    EXPECT_LT(drifted, -0.05f);

    // Touching the ground restores it at once.
    ASSERT_TRUE(t.StepUntil([&] { return !v.fly; }, 240));
    EXPECT_FALSE(v.checkIfFly);
    EXPECT_NEAR(v.rb->centerOfMass().y, -0.2f, 1e-5f);
    EXPECT_EQ(v.currentCenterOfMass, glm::vec2(0.0f, -0.2f));
}

TEST_F(VehicleControllerTest, DrivingOverGroundSeamsNeverCountsAsFlying) {
    // Route tiles meet end to end: at each seam the next piece's contact begins before the last one ends.
    for (int piece = 0; piece < 40; ++piece) Ground(-10.0f + 2.5f * piece, -7.5f + 2.5f * piece);
    VehicleController& v = Spawn();
    Settle();
    Press(VehicleButtonType::FRONT);
    float seamsCrossed = 0.0f;
    const float start = v.transform().position().x;
    for (int frame = 0; frame < 300; ++frame) {
        t.Step();
        // One wheel may leave the ground for a moment; what must not happen is both at once.
        ASSERT_FALSE(v.frontWheelOnAir && v.backWheelOnAir) << "frame " << frame;
        ASSERT_FALSE(v.fly) << "frame " << frame;
    }
    // Distance divided by the piece length of 2.5 gives the seams passed, so more than 8 means
    // over 20 units. A vehicle that barely moved would otherwise pass the loop unnoticed.
    seamsCrossed = (v.transform().position().x - start) / 2.5f;
    EXPECT_GT(seamsCrossed, 8.0f) << "the vehicle drove over several seams";

    Throw(v, {0.0f, 9.0f});
    EXPECT_TRUE(t.StepUntil([&] { return v.fly; }, 60)) << "leaving the last piece still lifts off";
}

TEST_F(VehicleControllerTest, AShortHopNeverFlies) {
    Ground();
    data.checkIfFlyThreshold = 2.0f;
    VehicleController& v = Spawn();
    Settle();
    Throw(v, {0.0f, 4.0f});
    bool leftTheGround = false;
    for (int frame = 0; frame < 120; ++frame) {
        t.Step();
        // Remembers whether the air check ever began, so the test cannot pass with a vehicle that
        // stayed on the ground.
        leftTheGround = leftTheGround || v.checkIfFly;
        ASSERT_FALSE(v.fly) << frame;
    }
    EXPECT_TRUE(leftTheGround);
    // Landing must clear the timer, or the air time of several short hops would add up to a
    // flight.
    EXPECT_FLOAT_EQ(v.timeToFlyTimer, 0.0f);
}

TEST_F(VehicleControllerTest, PedalsTurnTheVehicleInTheAir) {
    Ground(-200.0f, 200.0f);
    data.maxMotorForce = 0.0f;  // no motor reaction, only the air torque
    struct Case {
        const char* what;
        VehicleButtonType pedal;
        bool press;
        float sign;
    } cases[] = {{"front", VehicleButtonType::FRONT, true, 1.0f},
                 {"back", VehicleButtonType::BACK, true, -1.0f},
                 {"none", VehicleButtonType::FRONT, false, 0.0f}};
    for (const Case& c : cases) {
        VehicleController& v = Spawn();
        Settle();
        Throw(v, {0.0f, 12.0f});
        ASSERT_TRUE(t.StepUntil([&] { return v.fly; }, 60)) << c.what;
        // Spin picked up during the throw is removed, so what is measured later comes from the
        // torque applied after this point.
        v.rb->SetAngularVelocity(0.0f);
        if (c.press)
            Press(c.pedal);
        t.StepSeconds(0.5f);
        const float spin = v.rb->angularVelocity();
        // The row without a pedal is the control: its spin may drift by up to 3 either way, while
        // a pedal must produce more than 20 in its own direction.
        if (c.sign == 0.0f)
            EXPECT_NEAR(spin, 0.0f, 3.0f) << c.what;
        else
            EXPECT_GT(spin * c.sign, 20.0f) << c.what;
        if (c.press)
            Release(c.pedal);
        runtime().DestroyImmediate(v.gameObject());
    }
}

// Roll lays new ground and spawns a new vehicle on each call, so a test that calls it in a loop
// has to destroy both between rounds.
class VehicleOnItsRoof : public VehicleControllerTest {
protected:
    // Lays a settled vehicle on its roof: the wheels leave the ground, then the chassis lands.
    VehicleController& Roll() {
        Ground();
        VehicleController& v = Spawn();
        Settle();
        v.transform().SetPosition({0.0f, 0.6f, 0.0f});
        v.transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
        // Chassis and wheels are separate bodies, and speed left in them from before the move
        // could tip the vehicle out of its new pose.
        for (auto* body : v.gameObject().GetComponentsInChildren<Engine::Rigidbody2D>()) {
            body->SetVelocity({0.0f, 0.0f});
            body->SetAngularVelocity(0.0f);
        }
        t.Step(60);
        return v;
    }
};

TEST_F(VehicleOnItsRoof, ThePedalTorqueIsScaledByTheRoofMultiplier) {
    // A multiplier of 0 cancels the torque and must leave the vehicle lying still, while 12 must
    // turn it. The value is written to data before Roll, since the vehicle takes it over when it
    // is created.
    struct Case {
        float multiplier;
        bool turns;
    } cases[] = {{0.0f, false}, {12.0f, true}};
    for (const Case& c : cases) {
        data.upSideDownRotationMultiplier = c.multiplier;
        VehicleController& v = Roll();
        ASSERT_TRUE(v.upSideDown) << c.multiplier;
        // Rules out flight, so that the turning measured below comes from the roof case and not
        // from the air torque.
        ASSERT_FALSE(v.fly);
        Press(VehicleButtonType::FRONT);
        t.StepSeconds(1.0f);
        const float angle = v.transform().angleZ();
        // The absolute difference accepts a turn to either side of the roof position.
        const float fromRoof = std::fabs(angle - 180.0f);
        if (c.turns)
            EXPECT_GT(fromRoof, 25.0f) << c.multiplier;
        else
            EXPECT_LT(fromRoof, 5.0f) << c.multiplier;
        Release(VehicleButtonType::FRONT);
        runtime().DestroyImmediate(v.gameObject());
        runtime().DestroyImmediate(*runtime().Find("Ground"));
    }
}

TEST_F(VehicleOnItsRoof, BeingStuckForThreeSecondsAsksForTheMoveTutorialOnce) {
    VoidCounter shown, hidden;
    channels.showMoveTutorial->OnEventRaised.Add(&shown, &VoidCounter::Raised);
    channels.hideMoveTutorial->OnEventRaised.Add(&hidden, &VoidCounter::Raised);
    VehicleController& v = Roll();
    ASSERT_TRUE(v.upSideDownTutorial);
    // The hide event may already have been raised while the vehicle was being rolled over, so
    // later checks compare with this count instead of with 0.
    const int hiddenBefore = hidden.count;
    // The 60 frames inside Roll already count towards the three seconds. At 60 frames a second
    // this brings the total to at most 2.5, still too early, and the next wait takes it to about
    // 4.5.
    t.StepSeconds(1.5f);
    EXPECT_EQ(shown.count, 0);
    t.StepSeconds(2.0f);
    EXPECT_EQ(shown.count, 1);
    t.StepSeconds(3.0f);
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(hidden.count, hiddenBefore);

    // Set back on its wheels: hidden once, and a new stuck period shows it again.
    v.transform().SetPosition({0.0f, 1.0f, 0.0f});
    v.transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
    t.StepSeconds(1.0f);
    EXPECT_FALSE(v.upSideDownTutorial);
    EXPECT_EQ(hidden.count, hiddenBefore + 1);
    t.StepSeconds(1.0f);
    EXPECT_EQ(hidden.count, hiddenBefore + 1);
    EXPECT_EQ(shown.count, 1);
    // The counters are locals of this test while the channels belong to the fixture, so the
    // listeners must go before the counters do.
    channels.showMoveTutorial->OnEventRaised.Remove(&shown, &VoidCounter::Raised);
    channels.hideMoveTutorial->OnEventRaised.Remove(&hidden, &VoidCounter::Raised);
}

TEST_F(VehicleControllerTest, AHitAtTheCriticalForceDestroysTheVehicleOnce) {
    Ground();
    // The test keeps ownership and the controller receives a raw pointer, so the prefab has to
    // stay alive until the explosion has been created from it.
    auto explosion = std::make_unique<Engine::Prefab>("Explosion", [](Engine::GameObject&) {});
    configure = [&](VehicleController& c) { c.vehicleExplosionPrefab = explosion.get(); };
    EndRecorder ends;
    channels.gameEnded->GameEnded.Add(&ends, &EndRecorder::Ended);
    VehicleController& v = Spawn();
    Settle();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with any number, so a check written as "not below the critical force"
    // would let it destroy the vehicle.
    for (float weak : {0.0f, 499.9f, nan}) channels.vehicleDamage->RaiseEvent(weak);
    EXPECT_FALSE(v.IsDestroyed());
    EXPECT_TRUE(ends.statuses.empty());
    for (Engine::WheelJoint2D* joint : v.wheels) EXPECT_TRUE(joint->enabled());

    // A hit of exactly the critical force is enough: the limit itself counts, while 499.9 did not.
    channels.vehicleDamage->RaiseEvent(500.0f);
    EXPECT_TRUE(v.IsDestroyed());
    ASSERT_EQ(ends.statuses.size(), 1u);
    EXPECT_EQ(ends.statuses[0], GameEndedStatus::FAILED_VEHICLE_DESTROYED);
    for (Engine::WheelJoint2D* joint : v.wheels) EXPECT_FALSE(joint->enabled());
    EXPECT_FLOAT_EQ(v.rb->mass(), 100.0f);
    EXPECT_FLOAT_EQ(v.rb->angularDrag(), 100.0f);
    Engine::GameObject* blast = v._vehicleExplosion.get();
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().parent(), &v.transform());

    // A second and much harder hit must not raise the end of the game again.
    channels.vehicleDamage->RaiseEvent(5000.0f);
    EXPECT_EQ(ends.statuses.size(), 1u);
    // The explosion lasts two seconds: it is still there after 1.9 and gone after 2.1, when the
    // handle gives null.
    t.StepSeconds(1.9f);
    EXPECT_NE(v._vehicleExplosion.get(), nullptr);
    t.StepSeconds(0.2f);
    EXPECT_EQ(v._vehicleExplosion.get(), nullptr);
    channels.gameEnded->GameEnded.Remove(&ends, &EndRecorder::Ended);
}

TEST_F(VehicleControllerTest, AHazardReportsHowHardTheVehicleHitsIt) {
    struct Case {
        // Both rounds use the same fall. The limits lie far to either side of the impact, so the
        // test does not depend on the exact force the solver reports.
        float criticalForce;
        bool destroyed;
    } cases[] = {{1e7f, false}, {50.0f, true}};
    for (const Case& c : cases) {
        data.criticalDamageForce = c.criticalForce;
        Engine::GameObject& hazard = t.CreateObject("Hazard");
        hazard.SetTag("Ground");
        hazard.AddComponent<Engine::BoxCollider2D>().SetSize({20.0f, 1.0f});
        // The reporter sits on the hazard and not on the vehicle; the shared channel is what
        // carries the force from one to the other.
        hazard.AddComponent<VehicleDamageReporter>()._vehicleDamageChannel = channels.vehicleDamage;
        EndRecorder ends;
        channels.gameEnded->GameEnded.Add(&ends, &EndRecorder::Ended);
        VehicleController& v = Spawn({0.0f, 7.0f});
        t.StepSeconds(3.0f);
        EXPECT_EQ(v.IsDestroyed(), c.destroyed) << c.criticalForce;
        EXPECT_EQ(ends.statuses.size(), c.destroyed ? 1u : 0u) << c.criticalForce;
        // The recorder belongs to this round of the loop, so it is taken off the channel before it
        // goes out of scope.
        channels.gameEnded->GameEnded.Remove(&ends, &EndRecorder::Ended);
        runtime().DestroyImmediate(v.gameObject());
        runtime().DestroyImmediate(hazard);
    }
}

TEST_F(VehicleControllerTest, EachFrameSharesThePositionAndEachStepTheDirection) {
    Ground(-200.0f, 200.0f);
    VehicleController& v = Spawn();
    Settle();
    // Normalising a zero velocity would divide by zero, so a vehicle at rest has to report the
    // zero vector instead.
    EXPECT_EQ(v.vehicleDirection, glm::vec3(0.0f));  // standing still
    Press(VehicleButtonType::FRONT);
    t.StepSeconds(2.0f);
    const glm::vec3 at = v.transform().position();
    EXPECT_FLOAT_EQ(GameController::CURRENT_VEHICLE_POSITION.x, at.x);
    EXPECT_FLOAT_EQ(GameController::CURRENT_VEHICLE_POSITION.y, at.y);
    // The direction has length 1 whatever the speed; the speed itself is read from velocity.
    EXPECT_NEAR(glm::length(v.vehicleDirection), 1.0f, 1e-4f);
    EXPECT_GT(v.vehicleDirection.x, 0.9f);
    EXPECT_GT(v.velocity.x, 1.0f);
}

TEST_F(VehicleControllerTest, OutsideTheGameSceneTheBoostFlameIsHidden) {
    data.isTransportable = true;
    Engine::ParticleSystem* flame = nullptr;
    Engine::GameObject* hint = nullptr;
    // The callback runs for both spawns and points flame and hint at the new vehicle's objects, so
    // the checks after the second Spawn read the menu vehicle.
    configure = [&](VehicleController& c) {
        Engine::GameObject& flameObject = c.gameObject().scene().CreateGameObject("Flame");
        flameObject.transform().SetParent(&c.transform(), false);
        flame = &flameObject.AddComponent<Engine::ParticleSystem>();
        // With automatic play off, isPlaying tells whether the boost started the flame.
        flame->playOnAwake = false;
        c._boostParticleSystem = flame;
        hint = &c.gameObject().scene().CreateGameObject("DeliveryHint");
        hint->transform().SetParent(&c.transform(), false);
        c._deliveryTutorial = hint;
    };
    VehicleController& inGame = Spawn();
    EXPECT_TRUE(flame->gameObject().activeSelf());
    EXPECT_FALSE(hint->activeSelf());
    Press(VehicleButtonType::BOOST);
    EXPECT_TRUE(flame->isPlaying());
    Release(VehicleButtonType::BOOST);
    EXPECT_FALSE(flame->isPlaying());
    // The flame and hint are children of this vehicle, so neither pointer may be used again until
    // the next Spawn has replaced it.
    runtime().DestroyImmediate(inGame.gameObject());

    t.LoadScene("MenuScene", [](Engine::Scene&) {});
    VehicleController& inMenu = Spawn();
    EXPECT_FALSE(inMenu.isGame);
    EXPECT_FALSE(flame->gameObject().activeSelf());
    EXPECT_TRUE(hint->activeSelf());
}

TEST_F(VehicleControllerTest, PlayStartLoadsTheDeliveryItemOnlyInDeliveryLevels) {
    Ground();
    data.trackPosition = {-0.6f, 0.5f, 0.0f};
    Engine::Prefab pig("Pig", [](Engine::GameObject&) {});
    SpawnData spawnData;
    spawnData.deliveryItems = {&pig};
    LevelTask delivery;
    delivery.taskType = LevelTaskType::TASK_SECURE_DELIVERY;
    Engine::GameObject& stage = t.CreateObject("Stage");
    // The stage is switched off before its components are added, and the test fills in their
    // fields and the Instance pointers by hand.
    stage.SetActive(false);
    auto& game = stage.AddComponent<GameController>();
    auto& tasks = stage.AddComponent<LevelTasksController>();
    auto& spawner = stage.AddComponent<GameSpawner>();
    spawner.spawnData = &spawnData;
    game._tasksController = &tasks;
    GameController::Instance = &game;
    GameSpawner::Instance = &spawner;

    struct Case {
        LevelTask* task;
        int children;
    } cases[] = {{nullptr, 0}, {&delivery, 1}};
    for (const Case& c : cases) {
        // A null task stands for a level without a delivery, in which no item may be added.
        tasks._secureDeliveryTask = c.task;
        VehicleController& v = Spawn();
        Settle();
        // Cleared by hand so that the check after InitGameParameters proves the call sets it back
        // to true.
        v.chassisOnAir = false;
        // The vehicle can already have children, so the difference is what counts. New children go
        // to the end, which makes the old count the index of the first one added.
        const int before = v.transform().childCount();
        v.InitGameParameters();
        EXPECT_TRUE(v.chassisOnAir);
        ASSERT_EQ(v.transform().childCount() - before, c.children);
        if (c.children == 1) {
            Engine::Transform* item = v.transform().GetChild(before);
            EXPECT_EQ(item->gameObject().name(), "Pig(Clone)");
            EXPECT_EQ(item->localPosition(), data.trackPosition);
        }
        runtime().DestroyImmediate(v.gameObject());
    }
    // These static pointers outlive the test, but the spawn data and task they lead to are locals,
    // so later tests must not find them still set.
    GameController::Instance = nullptr;
    GameSpawner::Instance = nullptr;
}

}  // namespace
}  // namespace Tamberlo::Testing
