#pragma once

#include "engine/core/Behaviour.h"

namespace Tamberlo::Engine {
class GameObject;
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class VehicleData;
class VehicleSelectionChannel;

/// Shows the name of the vehicle selected in the carousel, and hides it while the carousel moves.
class VehicleNameLabel : public Engine::Behaviour {
public:
    VehicleSelectionChannel* _vehicleSelectionChannel = nullptr;  ///< from the carousel
    Engine::Label* nameText = nullptr;       ///< where the name is written
    Engine::GameObject* plate = nullptr;     ///< shown with a name, hidden while moving

    /// Listens to the carousel.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Channel handler: writes the selected vehicle's name and shows it.
    void VehicleSelected(int vehicleIndex, const VehicleData* vehicleData);
    /// Channel handler: hides the name.
    void VehicleScrollMoving();
};

}  // namespace Tamberlo
