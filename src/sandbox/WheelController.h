#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Contact2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class CarController;

/// Sits on one wheel of a CarController car and tells the car when the wheel touches the ground and when
/// it leaves it.
class WheelController : public Engine::Behaviour {
public:
    CarController* carController = nullptr;  ///< the car this wheel belongs to; unset: nothing is reported
    bool frontWheel = false;                 ///< this is the front wheel, else the back wheel

    /// The wheel is on the ground.
    void OnContactBegin(const Engine::Contact2D& contact) override;
    /// The wheel may have left the ground.
    void OnContactEnd(const Engine::Contact2D& contact) override;
};

}  // namespace Tamberlo
