#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class Input;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class VehicleSteeringButton;

/// Presses the on-screen driving buttons from the keyboard and gamepads: Left/A or the left trigger
/// hold the back pedal, Right/D or the right trigger the front pedal, Space or the gamepad's A button
/// the boost.
class KeyboardDriving : public Engine::Behaviour {
public:
    /// Trigger travel (0..1) beyond which a trigger holds its pedal.
    static constexpr float kTriggerThreshold = 0.5f;

    VehicleSteeringButton* backButton = nullptr;   ///< the back pedal
    VehicleSteeringButton* frontButton = nullptr;  ///< the front pedal
    VehicleSteeringButton* boostButton = nullptr;  ///< the boost button

    /// Follows the keys, triggers and pad button held this frame.
    void OnUpdate() override;
    /// Lets go of whatever the keys hold, so no button stays down once the keys stop being read.
    void OnDisable() override;

private:
    static void Follow(VehicleSteeringButton* button, bool held, bool& wasHeld);

    bool _backHeld = false;
    bool _frontHeld = false;
    bool _boostHeld = false;
    // A runtime keeps its systems until it ends, so the input found once stays good; until one
    // is found the lookup is repeated each frame.
    const Engine::Input* _input = nullptr;
};

}  // namespace Tamberlo
