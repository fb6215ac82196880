#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Wait.h"

namespace Tamberlo::Engine {
class GameObject;
class Label;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class MenuScene;
class ParticleUIController;
class SetCoinsChannel;
class VehicleData;
class VehicleSelectionChannel;

/// The logic of the vehicle selection screen: hides the vehicle's details while the carousel moves,
/// shows them (ratings, price and buy button of a locked vehicle, the transport panel of a vehicle
/// that can carry the load) when a vehicle is selected, makes an owned vehicle the chosen one at once,
/// and buys a locked one with coins.
class VehicleSelectionController : public Engine::Behaviour {
public:
    /// Points in a rating row.
    static constexpr int kRatingPoints = 5;
    /// Pause between two steps of the rating fill, seconds of game time.
    static const Engine::Wait::Condition _waitToFillPoint;

    Engine::GameObject* buyButton = nullptr;       ///< shown only for a locked vehicle
    Engine::GameObject* _vehicleShadow = nullptr;  ///< shadow under the centred vehicle; hidden while moving
    const VehicleData* selectedVehicleData = nullptr;  ///< data of the vehicle on display
    Engine::Label* priceText = nullptr;            ///< the price of a locked vehicle
    VehicleSelectionChannel* _vehicleSelectionChannel = nullptr;  ///< from the carousel
    bool isScrolling = false;  ///< the carousel is moving
    std::vector<Engine::GameObject*> points_SPEED;       ///< speed rating row, points 1 to 5
    std::vector<Engine::GameObject*> points_ENGINE;      ///< engine rating row
    std::vector<Engine::GameObject*> points_WHEELS;      ///< wheels rating row
    std::vector<Engine::GameObject*> points_SUSPENSION;  ///< suspension rating row
    MenuScene* _menuScene = nullptr;                     ///< opens the not-enough-coins popup
    SetCoinsChannel* _setCoinsChannel = nullptr;         ///< where the price is spent
    ParticleUIController* _particleUIController = nullptr;  ///< celebration of a purchase
    Engine::GameObject* _transport = nullptr;               ///< the transport panel
    Engine::GameObject* _selectTransportButton = nullptr;   ///< makes the displayed vehicle the transport vehicle
    Engine::GameObject* _selectedLabel = nullptr;           ///< shown instead when it already is

    /// Listens to the carousel (when the channel is set).
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;

    /// Channel handler: shows the details of the selected vehicle.
    void VehicleSelected(int vehicleIndex, const VehicleData* vehicleData);
    /// Channel handler: hides the details while the carousel moves.
    void VehicleScrollMoving();
    /// Saves the displayed vehicle as the transport vehicle (bound to its button).
    void SetVehicleTransportableIndex();
    /// Buys the displayed vehicle, or opens the not-enough-coins popup (bound to the buy button).
    void BuyVehicle();

private:
    void ShowTransportFeatures();
    void ClearPoints();
    Engine::Routine FillPoints(int speed, int engine, int wheels, int suspension);

    Engine::RoutineHandle fillRoutine_;
};

}  // namespace Tamberlo
