#pragma once

#include "core/VehicleButtonType.h"
#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class ParticleSystem;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class VehicleController;
class VehicleSteeringChannel;

/// Exhaust smoke that thickens while a driving button is held. Lives on a child of the vehicle and
/// reads the pedal flags of the vehicle controller on its parent, which must hear each steering
/// release before this does (the parent's behaviours are enabled, and so subscribe, first).
class VehicleExhaustController : public Engine::Behaviour {
public:
    /// Smoke rate of a vehicle standing in the game scene before any button is touched, particles/s.
    static constexpr float kGameStartRate = 10.0f;
    /// Smoke rate of a vehicle shown in the menu, particles per second.
    static constexpr float kMenuRate = 3.0f;

    float _idleExhaust = 0.0f;                                  ///< rate with no button held, particles/s
    float _accelExhaust = 0.0f;                                 ///< rate while a button is held, particles/s
    float _boostExhaust = 0.0f;                                 ///< rate for the boost, particles/s (unused)
    Engine::ParticleSystem* _exhaust = nullptr;                 ///< the smoke
    VehicleSteeringChannel* _vehicleSteeringChannel = nullptr;  ///< driving-button presses and releases
    VehicleController* _vehicleController = nullptr;            ///< the vehicle's, fetched at creation

    /// Any button pressed: the smoke thickens to _accelExhaust.
    void ButtonPressed(VehicleButtonType vehicleButtonType);
    /// Any button released: _accelExhaust while a pedal is still held, else _idleExhaust.
    void ButtonReleased(VehicleButtonType vehicleButtonType);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetRate(float rate);
};

}  // namespace Tamberlo
