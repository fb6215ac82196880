#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class ParticleSystem;
class Rigidbody2D;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class VehicleController;
class VehicleWheelController;

/// Throws up dirt while a wheel spins on the spot. Lives on a child of the vehicle and reads the
/// flight and wheel-contact flags of the vehicle controller on its parent.
class VehicleDirtController : public Engine::Behaviour {
public:
    /// Wheel spin, degrees per second, above which a wheel turning against the vehicle's motion throws dirt.
    static constexpr float kForwardSpinLimit = 1000.0f;
    /// Wheel spin, degrees per second, above which a wheel turning with the vehicle's motion throws dirt.
    static constexpr float kBackwardSpinLimit = 300.0f;
    /// The chassis counts as standing below this |x velocity|, metres per second.
    static constexpr float kStandingSpeed = 5.0f;
    /// Dirt rate while shown, particles per second.
    static constexpr float kDirtRate = 50.0f;

    float thresholdSpeed = 500.0f;                      ///< unused
    std::vector<Engine::ParticleSystem*> dirtParticles;  ///< the dirt emitters
    VehicleWheelController* _vehicleWheelController = nullptr;  ///< the wheel whose spin is watched

    /// True while the dirt is being thrown.
    bool shown() const { return _shown; }

    void OnCreate() override;
    void OnFixedUpdate() override;

private:
    void Show();
    void Hide();
    void SetRate(float rate);

    VehicleController* _vehicleController = nullptr;
    Engine::Rigidbody2D* _rb = nullptr;
    Engine::Rigidbody2D* _wheelRb = nullptr;
    bool _shown = false;
};

}  // namespace Tamberlo
