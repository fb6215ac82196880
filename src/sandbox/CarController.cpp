/*
 * Drives a two-wheeled car from the horizontal axis. Each frame OnUpdate passes the axis to Steer,
 * which moves currentSpeed; each physics step OnFixedUpdate hands that speed to the wheel joints
 * and records carVelocity, which Steer reads on later frames. Ground contacts are counted
 * separately for the chassis and both wheels, and fly is set once all three are off the ground.
 * While it is set, the input turns the body by torque.
 */
#include "sandbox/CarController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"

namespace Tamberlo {

namespace {

// Covers a fraction of the remaining distance, not a fixed step: from 0 towards -100 at 0.25 it
// gives -25, then -43.75. The clamp keeps a long frame from overshooting.
float MoveTowards(float value, float target, float fraction) {
    return value + (target - value) * std::clamp(fraction, 0.0f, 1.0f);
}

// A critically damped spring pulling value to target, with rate as its state. The polynomial stands in
// for exp(-omega t) and stays stable for any frame length; a step that would cross the target stops on it.
float SmoothDamp(float value, float target, float& rate, float smoothSeconds, float deltaSeconds) {
    // smoothSeconds is a divisor and must be above zero; a smaller value pulls harder.
    const float omega = 2.0f / smoothSeconds;
    const float x = omega * deltaSeconds;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = value - target;
    const float temp = (rate + omega * change) * deltaSeconds;
    rate = (rate - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // True when the step passed the target: from 10 towards 0, a result of -1 makes both sides
    // false, so it stops at 0 with no rate left. Starting on the target is caught here too.
    if ((target - value > 0.0f) == (result > target)) {
        result = target;
        rate = 0.0f;
    }
    return result;
}

void DriveWheel(Engine::WheelJoint2D* joint, const WheelMotor& motor) {
    if (!joint)
        return;
    joint->SetMotorSpeed(motor.motorSpeed);
    joint->SetMaxMotorTorque(motor.maxMotorTorque);
}

void SwitchMotor(Engine::WheelJoint2D* joint, bool on) {
    if (joint)
        joint->SetUseMotor(on);
}

// A contact end with nothing counted (a contact that began before the counting did) leaves the count at 0.
void Release(int& count) {
    count = std::max(0, count - 1);
}

}  // namespace

void CarController::CheckFly() {
    fly = chassisOnAir && frontWheelOnAir && backWheelOnAir;
}

void CarController::OnPressGoFront() {
    inputValue = 1.0f;
}

void CarController::OnRelease() {
    inputValue = 0.0f;
}

void CarController::OnPressGoBack() {
    inputValue = -1.0f;
}

// Forward drive is a negative motor speed and reverse a positive one. Only exactly 1, -1 and 0 act
// on currentSpeed; values between leave it alone. With no input, the speed settles towards zero
// only while carVelocity is below kCoastVelocity, and otherwise stays as it was.
void CarController::Steer(float value, float deltaSeconds) {
    inputValue = value;
    if (value == 1.0f) {
        currentSpeed = MoveTowards(currentSpeed, -maxFrontSpeed, speedOverTime * deltaSeconds);
    } else if (value == -1.0f) {
        currentSpeed = MoveTowards(currentSpeed, maxBackSpeed, speedOverTime * deltaSeconds);
    } else if (value == 0.0f) {
        // A frozen frame has no length to settle over.
        if (carVelocity < kCoastVelocity && deltaSeconds > 0.0f)
            currentSpeed = SmoothDamp(currentSpeed, 0.0f, tempVelocity, kSettleSeconds, deltaSeconds);
    }
}

void CarController::WheelContactBegan(bool front) {
    if (front) {
        ++frontWheelContacts_;
        frontWheelOnAir = false;
    } else {
        ++backWheelContacts_;
        backWheelOnAir = false;
    }
    CheckFly();
}

void CarController::WheelContactEnded(bool front) {
    // Rolling over the seam of two tiles begins the next tile's contact before the last one ends.
    if (front) {
        Release(frontWheelContacts_);
        // Crossing a seam takes the count from 1 to 2 and back to 1, so the wheel stays grounded;
        // only 0 lifts it.
        frontWheelOnAir = frontWheelContacts_ == 0;
    } else {
        Release(backWheelContacts_);
        backWheelOnAir = backWheelContacts_ == 0;
    }
    CheckFly();
}

void CarController::OnStart() {
    // Contacts may have begun before the first frame, so the count decides the starting state.
    chassisOnAir = chassisContacts_ == 0;
    rb = GetComponent<Engine::Rigidbody2D>();
    if (!rb)
        Engine::Log::Warning("CarController on '" + gameObject().name() + "' has no rigid body to drive.");
    if (!backWheel || !frontWheel)
        Engine::Log::Warning("CarController on '" + gameObject().name() + "' is missing a wheel joint.");
}

void CarController::OnUpdate() {
    Steer(Engine::Input::Of(runtime()).AxisRaw(Engine::Input::kHorizontalAxis), time().deltaTime());
}

void CarController::OnFixedUpdate() {
    const glm::vec3 position = transform().position();
    const glm::vec3 displacement = position - previousPosition;
    const float length = glm::length(displacement);
    // A car that has hardly moved gets a zero direction, which avoids dividing by a length near
    // zero.
    vehicleDirection = length > kMinDisplacement ? displacement / length : glm::vec3(0.0f);
    previousPosition = position;

    motor = WheelMotor{currentSpeed, kMotorTorque};
    // With input, both motors are on and driven. Without it they end up switched off, so the
    // wheels roll freely, though the joints still receive the settling speed.
    if (inputValue != 0.0f) {
        SwitchMotor(backWheel, true);
        SwitchMotor(frontWheel, true);
        DriveWheel(backWheel, motor);
        DriveWheel(frontWheel, motor);
    } else {
        DriveWheel(backWheel, motor);
        DriveWheel(frontWheel, motor);
        SwitchMotor(backWheel, false);
        SwitchMotor(frontWheel, false);
    }

    if (!rb)
        return;
    // The sign of the input picks the direction of the turn, and zero input adds no torque.
    if (fly)
        rb->AddTorque(inputValue * rotationSpeed * time().fixedDeltaTime());
    carVelocity = rb->velocity().x;
}

bool CarController::IsGround(const Engine::Contact2D& contact) {
    return contact.collider && contact.gameObject().CompareTag(kGroundTag);
}

void CarController::OnContactBegin(const Engine::Contact2D& contact) {
    if (!IsGround(contact))
        return;
    ++chassisContacts_;
    // One grounded part is enough to end flight, so the wheels need no check.
    fly = false;
    chassisOnAir = false;
}

void CarController::OnContactEnd(const Engine::Contact2D& contact) {
    if (!IsGround(contact))
        return;
    Release(chassisContacts_);
    // The chassis still rests on another ground contact.
    if (chassisContacts_ > 0)
        return;
    chassisOnAir = true;
    // chassisOnAir has just become true, so the wheels alone decide.
    fly = frontWheelOnAir && backWheelOnAir;
}

}  // namespace Tamberlo
