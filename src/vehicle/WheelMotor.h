#pragma once

namespace Tamberlo {

/// The drive of a wheel joint: the speed it aims at and the torque it may use to get there.
struct WheelMotor {
    float motorSpeed = 0.0f;      ///< target wheel speed relative to the chassis, degrees per second
    float maxMotorTorque = 0.0f;  ///< most torque the motor may apply, newton metres
};

}  // namespace Tamberlo
