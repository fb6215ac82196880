#pragma once

namespace Tamberlo::Engine {
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

struct GameChannels;
class BoostButtonController;
class KeyboardDriving;
class VehicleSteeringButton;

/// Builds the on-screen driving controls of the game screen: the back and front pedals in the lower
/// corners, the boost button with its tank beside the front pedal, and the keyboard mapping.
class DrivingControls {
public:
    /// Edge of a pedal, canvas units.
    static constexpr float kPedalSize = 260.0f;
    /// Edge of the boost button, canvas units.
    static constexpr float kBoostSize = 200.0f;

    /// What Build made.
    struct Controls {
        VehicleSteeringButton* back = nullptr;   ///< the back pedal
        VehicleSteeringButton* front = nullptr;  ///< the front pedal
        VehicleSteeringButton* boost = nullptr;  ///< the boost button
        BoostButtonController* tank = nullptr;   ///< the boost tank on the boost button
        KeyboardDriving* keyboard = nullptr;     ///< keys and gamepads pressing the three buttons
    };

    /// Builds the controls under canvasParent (an object of a canvas, covering the screen) and wires
    /// them to the channels. The controls start working once the parent is active in a loaded scene.
    static Controls Build(Engine::GameObject& canvasParent, const GameChannels& channels);
};

}  // namespace Tamberlo
