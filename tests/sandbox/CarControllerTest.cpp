/*
 * Checks a two-wheeled car controller under injected keys and simulated physics: how the held axis
 * moves the motor command, how the command reaches both wheel joints, how input turns the body in
 * the air and which contacts count as ground. Each run builds its own rig, lays ground if it needs
 * some, spawns the car and steps frames, so no motion carries over from one case to the next. The
 * tests then read the controller's public fields and the joints, and some write those fields first
 * to start from a known state.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/vehicles/VehicleBodyData.h"
#include "engine/core/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "sandbox/CarController.h"
#include "sandbox/SandboxCar.h"
#include "support/TestRuntime.h"

namespace Tamberlo::Testing {
namespace {

// One frame is one physics step, so each frame reads the axis once and drives the motors once.
constexpr float kFrame = 0.02f;

// A 2 m car on two 0.3 m wheels; its origin rides 0.75 m above flat ground.
void MakeTestBody(VehicleBodyData& body) {
    // The wheel bottoms lie at -0.45 - 0.3 = -0.75 and the belly at -0.25, so the belly clears
    // flat ground by 0.5 m. A spawn at height 0.8 therefore drops the car just 0.05 m onto its
    // wheels.
    body.chassisParts = {{{-1.0f, -0.25f}, {1.0f, -0.25f}, {1.0f, 0.25f}, {-1.0f, 0.25f}}};
    body.chassisMass = 2.0f;
    body.backWheel = {{-0.7f, -0.45f}, {-0.7f, -0.45f}, 0.3f, 0.4f};
    body.frontWheel = {{0.7f, -0.45f}, {0.7f, -0.45f}, 0.3f, 0.4f};
}

// A car on a test ground, driven with real input and real physics.
class CarRig {
public:
    CarRig() : t_(kFrame) {
        MakeTestBody(body_);
        t_.LoadScene("CarTest", [](Engine::Scene&) {});
    }

    TestRuntime& t() { return t_; }
    CarController& car() { return *car_; }

    // The tag decides whether touching this floor counts as ground contact; a test passes another
    // tag to get a floor that carries the car without counting.
    Engine::GameObject& Floor(std::vector<glm::vec2> points, const std::string& tag = "Ground") {
        Engine::GameObject& go = t_.CreateObject("Floor");
        go.SetTag(tag);
        go.SetLayer(Engine::LayerMask::Layer01);
        go.AddComponent<Engine::EdgeCollider2D>().SetPoints(std::move(points));
        return go;
    }
    // The size is the full width and height, so the top lies at center.y + size.y / 2.
    Engine::GameObject& Block(glm::vec2 center, glm::vec2 size) {
        Engine::GameObject& go = t_.CreateObject("Block");
        go.SetTag("Ground");
        go.transform().SetPosition({center, 0.0f});
        go.AddComponent<Engine::BoxCollider2D>().SetSize(size);
        return go;
    }
    CarController& Spawn(glm::vec2 at) {
        car_ = &SandboxCar::Spawn(t_.runtime(), t_.runtime().scenes().GetActiveScene(), body_, nullptr, at);
        return *car_;
    }
    // A key injected as down stays held over the following frames until it is injected as up.
    void Key(SDL_Keycode key, bool down) { Engine::Input::Of(t_.runtime()).InjectKey(key, down); }
    std::vector<Engine::Rigidbody2D*> Bodies() {
        return car_->gameObject().GetComponentsInChildren<Engine::Rigidbody2D>();
    }
    /// Sets every body of the car moving at the same velocity.
    void Launch(glm::vec2 velocity) {
        // The wheels are bodies of their own. Giving them all the same velocity leaves the joints
        // no difference in speed to pull against.
        for (Engine::Rigidbody2D* body : Bodies()) body->SetVelocity(velocity);
    }
    void Seconds(float seconds) { t_.StepSeconds(seconds); }

private:
    TestRuntime t_;
    VehicleBodyData body_;
    // Null until Spawn, so car(), Bodies() and Launch() need a spawned car. Another Spawn would
    // point it at the newer car.
    CarController* car_ = nullptr;
};

// --- the motor command --------------------------------------------------------------------------

struct AxisCase {
    const char* name;
    std::vector<SDL_Keycode> keys;
    float target;  // the command's goal, degrees per second
};

TEST(CarControllerTest, HeldAxisMovesTheCommandTowardsItsTargetAtTheApproachRate) {
    const AxisCase cases[] = {
        {"right arrow", {SDLK_RIGHT}, -2000.0f},
        {"D", {SDLK_d}, -2000.0f},
        {"left arrow", {SDLK_LEFT}, 1000.0f},
        {"A", {SDLK_a}, 1000.0f},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.name);
        CarRig rig;
        rig.Floor({{-50.0f, 0.0f}, {50.0f, 0.0f}});
        CarController& car = rig.Spawn({0.0f, 0.8f});
        rig.t().Step();
        car.currentSpeed = 300.0f;
        for (SDL_Keycode key : c.keys) rig.Key(key, true);
        const int frames = 7;
        rig.t().Step(frames);
        // Each frame closes speedOverTime × frame time of the gap.
        const double left = std::pow(1.0 - 10.0 * kFrame, frames);
        // With a rate of 10 and 0.02 s frames, each frame closes 0.2 of the gap, so 0.8^7, about
        // 0.21, is left after seven. Going right from 300, the gap of 2300 shrinks to about 482
        // and the command stands near -1518.
        EXPECT_NEAR(car.currentSpeed, c.target + (300.0 - c.target) * left, 0.05);
        // Input and command have opposite signs: input 1 drives right with a negative motor speed.
        EXPECT_EQ(car.inputValue, c.target < 0.0f ? 1.0f : -1.0f);
    }
}

struct SteerCase {
    const char* name;
    float speedOverTime;
    float value;
    float deltaSeconds;
    float expected;  // command after one call from 500
};

TEST(CarControllerTest, SteerClampsTheFractionAndIgnoresOtherValues) {
    // The fraction of the gap to close is the rate times the frame time, held between 0 and 1.
    // Thus 100 × 0.02 = 2 acts as 1 and lands on the target, while -5 × 0.02 = -0.1 acts as 0 and
    // moves nothing.
    const SteerCase cases[] = {
        {"rate times frame above 1 lands on the forward target", 100.0f, 1.0f, kFrame, -2000.0f},
        {"rate times frame above 1 lands on the backward target", 100.0f, -1.0f, kFrame, 1000.0f},
        {"a negative rate holds the command", -5.0f, 1.0f, kFrame, 500.0f},
        {"half a deflection is no input the car knows", 10.0f, 0.5f, kFrame, 500.0f},
        {"a frozen frame does not settle", 10.0f, 0.0f, 0.0f, 500.0f},
    };
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CarRig rig;
        CarController& car = rig.Spawn({0.0f, 5.0f});
        car.speedOverTime = c.speedOverTime;
        car.currentSpeed = 500.0f;
        car.Steer(c.value, c.deltaSeconds);
        EXPECT_FLOAT_EQ(car.currentSpeed, c.expected);
        // The value is recorded even when it leaves the command unchanged.
        EXPECT_EQ(car.inputValue, c.value);
    }
}

TEST(CarControllerTest, ReleasedAxisSettlesTheCommandLikeACriticallyDampedSpring) {
    CarRig rig;
    rig.Floor({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    CarController& car = rig.Spawn({0.0f, 0.8f});
    rig.Seconds(1.0f);
    // The command settles only below the coasting speed, so the car has to be almost at rest
    // first.
    ASSERT_LT(std::fabs(car.carVelocity), 0.5f);
    car.currentSpeed = -1500.0f;
    // This has to start at zero to match the curve below, which begins at rest.
    car.tempVelocity = 0.0f;

    std::vector<float> seen;
    for (int i = 0; i < 100; ++i) {
        rig.t().Step();
        seen.push_back(car.currentSpeed);
    }
    // x(t) = x0 (1 + wt) e^(-wt) with w = 2 / 0.3 s, starting at rest.
    const auto spring = [](double seconds) {
        const double w = 2.0 / 0.3;
        return -1500.0 * (1.0 + w * seconds) * std::exp(-w * seconds);
    };
    // Index 14 holds the command after the 15th frame, at 0.3 s, where the curve gives about -609;
    // index 29 is at 0.6 s, with about -137. The tolerance leaves room for stepping in frames
    // instead of following the exact curve.
    EXPECT_NEAR(seen[14], spring(15 * kFrame), 15.0);
    EXPECT_NEAR(seen[29], spring(30 * kFrame), 15.0);
    // Critical damping means no overshoot: the command rises from -1500 towards zero without
    // crossing it or turning back.
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_LE(seen[i], 0.0f) << "crossed zero at frame " << i;
        EXPECT_GE(seen[i], seen[i - 1]) << "turned back at frame " << i;
    }
    EXPECT_GT(seen.back(), -1.0f);
}

struct CoastCase {
    float velocity;  // m/s along x
    bool keeps;
};

TEST(CarControllerTest, ReleasedAxisKeepsTheCommandFromTheCoastingSpeedUp) {
    // Speed counts with its sign, so a car rolling backward at 5 m/s lets the command settle like
    // a slow one. The limit lies above 1.5 and no higher than 2.5.
    const CoastCase cases[] = {{5.0f, true}, {2.5f, true}, {1.5f, false}, {-5.0f, false}};
    for (const CoastCase& c : cases) {
        SCOPED_TRACE(c.velocity);
        CarRig rig;
        // There is no floor, so the car falls freely and nothing slows it along x.
        CarController& car = rig.Spawn({0.0f, 50.0f});
        rig.Launch({c.velocity, 0.0f});
        // Lets the controller pick up the launch speed before the command is set; with a stale low
        // speed the command would start to settle at once.
        rig.t().Step();
        car.currentSpeed = -1500.0f;
        rig.Seconds(0.4f);
        EXPECT_NEAR(car.carVelocity, c.velocity, 0.01f);
        // A kept command must be exactly unchanged. A settling one is down to about a quarter
        // after 0.4 s, well past the half asked for here.
        if (c.keeps)
            EXPECT_EQ(car.currentSpeed, -1500.0f);
        else
            EXPECT_GT(car.currentSpeed, -1500.0f * 0.5f);
    }
}

// --- the wheels ----------------------------------------------------------------------------------

TEST(CarControllerTest, HeldAxisSwitchesBothMotorsOnWithTheCommandAndReleaseSwitchesThemOff) {
    CarRig rig;
    rig.Floor({{-50.0f, 0.0f}, {200.0f, 0.0f}});
    CarController& car = rig.Spawn({0.0f, 0.8f});
    rig.Seconds(0.5f);
    ASSERT_FALSE(car.backWheel->useMotor());
    ASSERT_FALSE(car.frontWheel->useMotor());

    rig.Key(SDLK_RIGHT, true);
    rig.t().Step(5);
    // The motors get the command as it stood at the end of the frame before, so it is noted first
    // and compared after one more step.
    const float command = car.currentSpeed;
    rig.t().Step();
    for (Engine::WheelJoint2D* joint : {car.backWheel, car.frontWheel}) {
        EXPECT_TRUE(joint->useMotor());
        EXPECT_EQ(joint->motorSpeed(), command);
        EXPECT_EQ(joint->maxMotorTorque(), CarController::kMotorTorque);
    }
    EXPECT_EQ(car.motor.motorSpeed, command);
    EXPECT_EQ(car.motor.maxMotorTorque, CarController::kMotorTorque);

    rig.Key(SDLK_RIGHT, false);
    rig.t().Step();
    const float released = car.currentSpeed;
    rig.t().Step();
    for (Engine::WheelJoint2D* joint : {car.backWheel, car.frontWheel}) {
        EXPECT_FALSE(joint->useMotor());
        // The same one-frame lag holds after release: the motor is off, yet its speed still
        // follows the settling command.
        EXPECT_EQ(joint->motorSpeed(), released);
    }
}

TEST(CarControllerTest, HeldRightRollsTheCarRightAndHeldLeftRollsItBack) {
    for (SDL_Keycode key : {SDLK_RIGHT, SDLK_LEFT}) {
        SCOPED_TRACE(key == SDLK_RIGHT ? "right" : "left");
        CarRig rig;
        rig.Floor({{-200.0f, 0.0f}, {200.0f, 0.0f}});
        CarController& car = rig.Spawn({0.0f, 0.8f});
        rig.Seconds(0.5f);
        const float start = car.transform().position().x;
        rig.Key(key, true);
        rig.Seconds(2.0f);
        const float travelled = car.transform().position().x - start;
        if (key == SDLK_RIGHT) {
            EXPECT_GT(travelled, 5.0f);
            EXPECT_GT(car.carVelocity, 2.0f);
        } else {
            // The backward target is 1000 degrees per second against 2000 forward, so less
            // distance and speed are asked for here.
            EXPECT_LT(travelled, -3.0f);
            EXPECT_LT(car.carVelocity, -1.0f);
        }
        EXPECT_FALSE(car.fly);
    }
}

// --- turning in the air --------------------------------------------------------------------------

// Chassis angular velocity after holding a key for 0.3 s, on the ground or after a jump.
float SpinAfter(float rotationSpeed, SDL_Keycode key, bool jump) {
    CarRig rig;
    rig.Floor({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    CarController& car = rig.Spawn({0.0f, 0.8f});
    // A rotationSpeed of 0 takes the air torque out, which gives callers a baseline to subtract.
    car.rotationSpeed = rotationSpeed;
    rig.Seconds(1.0f);
    if (jump) {
        rig.Launch({0.0f, 8.0f});
        // Gives the wheels time to part from the floor, so that the key is pressed only once the
        // car counts as flying.
        rig.Seconds(0.1f);
        EXPECT_TRUE(car.fly);
    }
    rig.Key(key, true);
    rig.Seconds(0.3f);
    return car.rb->angularVelocity();
}

TEST(CarControllerTest, InTheAirTheInputTurnsTheBodyItsWay) {
    // The motors push back on the body too, so each run is compared with one that has no air torque.
    const float forward = SpinAfter(800.0f, SDLK_RIGHT, true) - SpinAfter(0.0f, SDLK_RIGHT, true);
    const float backward = SpinAfter(800.0f, SDLK_LEFT, true) - SpinAfter(0.0f, SDLK_LEFT, true);
    // The difference is the share of the air torque alone: right adds positive angular velocity
    // and left adds negative.
    EXPECT_GT(forward, 20.0f);
    EXPECT_LT(backward, -20.0f);
}

TEST(CarControllerTest, OnTheGroundTheInputAddsNoTurn) {
    // Exact equality is meant: on the ground rotationSpeed must not enter the simulation, so both
    // runs go through the same steps.
    EXPECT_EQ(SpinAfter(800.0f, SDLK_RIGHT, false), SpinAfter(0.0f, SDLK_RIGHT, false));
}

// --- ground contact ------------------------------------------------------------------------------

TEST(CarControllerTest, WheelsAndChassisReportTheirGroundContact) {
    CarRig rig;
    rig.Floor({{-50.0f, 0.0f}, {50.0f, 0.0f}});
    // From this height the wheels start 0.25 m above the floor, so the first frame is still in the
    // air.
    CarController& car = rig.Spawn({0.0f, 1.0f});
    rig.t().Step();
    EXPECT_TRUE(car.chassisOnAir);
    rig.Seconds(1.0f);
    EXPECT_FALSE(car.backWheelOnAir);
    EXPECT_FALSE(car.frontWheelOnAir);
    EXPECT_TRUE(car.chassisOnAir);
    // The chassis touches nothing here, so contact at the wheels is enough to end flying.
    EXPECT_FALSE(car.fly);

    rig.Launch({0.0f, 10.0f});
    rig.Seconds(0.1f);
    EXPECT_TRUE(car.backWheelOnAir);
    EXPECT_TRUE(car.frontWheelOnAir);
    EXPECT_TRUE(car.fly);

    // The roof meets a ground-tagged ceiling: the chassis is on the ground, the car no longer flies.
    const float roof = car.transform().position().y + 0.25f;
    // The lower face lies 1 m above the roof: the added 0.5 is half the height of the block. The
    // car is still rising and runs into it.
    rig.Block({0.0f, roof + 1.0f + 0.5f}, {6.0f, 1.0f});
    ASSERT_TRUE(rig.t().StepUntil([&] { return !car.chassisOnAir; }, 60));
    EXPECT_FALSE(car.fly);
    EXPECT_TRUE(car.backWheelOnAir);

    // Bounced off it, the chassis is free again and the car flies on.
    ASSERT_TRUE(rig.t().StepUntil([&] { return car.chassisOnAir; }, 60));
    EXPECT_TRUE(car.fly);

    // Stops at the first wheel to land, since a single wheel on the ground already ends the
    // flight.
    ASSERT_TRUE(rig.t().StepUntil([&] { return !car.backWheelOnAir || !car.frontWheelOnAir; }, 200));
    EXPECT_FALSE(car.fly);
}

TEST(CarControllerTest, ContactWithSomethingNotTaggedGroundChangesNothing) {
    CarRig rig;
    rig.Floor({{-50.0f, 0.0f}, {50.0f, 0.0f}}, "Untagged");
    CarController& car = rig.Spawn({0.0f, 1.0f});
    rig.Seconds(1.0f);
    // Spawned at 1.0, the car must have sunk, which shows that it fell towards the untagged floor.
    ASSERT_LT(car.transform().position().y, 1.0f);
    rig.Launch({0.0f, 10.0f});
    rig.Seconds(0.2f);
    // The wheel flags start false and only contact with tagged ground changes them. Leaving this
    // floor is ignored, so they stay false and the car does not count as flying although it is in
    // the air.
    EXPECT_FALSE(car.backWheelOnAir);
    EXPECT_FALSE(car.frontWheelOnAir);
    EXPECT_TRUE(car.chassisOnAir);
    EXPECT_FALSE(car.fly);
}

TEST(CarControllerTest, BellyOnTheGroundClearsTheChassisFlagUntilItLeaves) {
    CarRig rig;
    // A pillar between the wheels holds the car up by its belly; the wheels hang free.
    Engine::GameObject& pillar = rig.Block({0.0f, 0.0f}, {0.6f, 2.0f});
    // The pillar's top is at 1.0, so the belly starts 0.05 m above it. The pillar ends at x = 0.3
    // and the wheels begin at 0.7 - 0.3 = 0.4, which leaves them clear of its sides.
    CarController& car = rig.Spawn({0.0f, 1.0f + 0.25f + 0.05f});
    rig.Seconds(0.5f);
    EXPECT_FALSE(car.chassisOnAir);
    EXPECT_FALSE(car.fly);

    // Destroying the support must end the contact too; the flag gets ten frames to follow.
    rig.t().runtime().Destroy(pillar);
    ASSERT_TRUE(rig.t().StepUntil([&] { return car.chassisOnAir; }, 10));
    // The wheels never touched the ground, so the car is not counted as flying.
    EXPECT_FALSE(car.fly);
}

TEST(CarControllerTest, RollingOverTheSeamOfTwoGroundPiecesKeepsTheWheelsOnTheGround) {
    CarRig rig;
    // The pieces meet at x = 0, where a wheel can touch both. The end of contact with the first
    // piece must not read as leaving the ground.
    rig.Floor({{-30.0f, 0.0f}, {0.0f, 0.0f}});
    rig.Floor({{0.0f, 0.0f}, {60.0f, 0.0f}});
    CarController& car = rig.Spawn({-8.0f, 0.8f});
    rig.Seconds(0.5f);
    rig.Key(SDLK_RIGHT, true);
    bool everAirborne = false;
    for (int i = 0; i < 150 && car.transform().position().x < 10.0f; ++i) {
        rig.t().Step();
        // Counts only frames with both wheels up, so a brief hop of one wheel is allowed.
        everAirborne = everAirborne || (car.backWheelOnAir && car.frontWheelOnAir);
    }
    // The back wheel reaches 1 m behind the origin, so past x = 2 the whole car is over the seam.
    ASSERT_GT(car.transform().position().x, 2.0f) << "the car did not cross the seam";
    EXPECT_FALSE(car.backWheelOnAir);
    EXPECT_FALSE(car.frontWheelOnAir);
    EXPECT_FALSE(car.fly);
    EXPECT_FALSE(everAirborne);
}

TEST(CarControllerTest, ButtonsSetTheInputUntilTheNextAxisReading) {
    CarRig rig;
    CarController& car = rig.Spawn({0.0f, 5.0f});
    const std::pair<void (CarController::*)(), float> presses[] = {
        {&CarController::OnPressGoFront, 1.0f},
        {&CarController::OnPressGoBack, -1.0f},
        {&CarController::OnRelease, 0.0f},
    };
    for (const auto& [press, value] : presses) {
        // None of the buttons sets 0.25, so each case shows that its press wrote the value, the
        // release to 0 included.
        car.inputValue = 0.25f;
        (car.*press)();
        EXPECT_EQ(car.inputValue, value);
    }
    car.OnPressGoBack();
    // The held key opposes the button's -1, so reading 1 shows that the axis has replaced it.
    rig.Key(SDLK_RIGHT, true);
    rig.t().Step();
    EXPECT_EQ(car.inputValue, 1.0f);
}

TEST(CarControllerTest, CarWithoutWheelsOrBodyWarnsAndStillRuns) {
    TestRuntime t(kFrame);
    t.LoadScene("Bare", [](Engine::Scene&) {});
    // This object gets the controller alone, with no rigid body and no wheel joints to find.
    auto& car = t.Spawn<CarController>("Bare car");
    t.Step(3);
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Warning, "has no rigid body"));
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Warning, "missing a wheel joint"));
    EXPECT_EQ(t.log().Count(Engine::LogLevel::Error), 0) << t.Errors();
    // The motor settings are filled in even though there is no joint to receive them.
    EXPECT_EQ(car.motor.maxMotorTorque, CarController::kMotorTorque);
}

}  // namespace
}  // namespace Tamberlo::Testing
