/*
 * Drives the selection screen from two channel events and two buttons. Movement hides the
 * vehicle's details and empties the rating rows; a selection stores the index and data, then shows
 * the details and starts the routine that fills the rows. The button handlers work on that stored
 * selection, so they depend on VehicleSelected having run first. Whether the vehicle is locked
 * decides between the buy button with its price and saving the vehicle as the chosen one.
 */
#include "selection/VehicleSelectionController.h"

#include <string>

#include "core/GameSettings.h"
#include "core/SetCoinsChannel.h"
#include "core/VehicleSelectionChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "presentation/SoundManager.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/ParticleUIController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {

// Shared by all fills. Five steps of 0.05 s make a whole fill last about a quarter of a second.
const Engine::Wait::Condition VehicleSelectionController::_waitToFillPoint = Engine::Wait::Seconds(0.05f);

namespace {

// Lets the callers switch objects that may be unset without a check of their own.
void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// Each Add here has its matching Remove in OnDisable; keep the pairs in step, or a disabled
// controller would still be called. A channel assigned after this has run is not listened to until
// the next enabling.
void VehicleSelectionController::OnEnable() {
    if (!_vehicleSelectionChannel) return;
    _vehicleSelectionChannel->VehicleSelected.Add(this, &VehicleSelectionController::VehicleSelected);
    _vehicleSelectionChannel->VehicleScrollMoving.Add(this, &VehicleSelectionController::VehicleScrollMoving);
}

void VehicleSelectionController::OnDisable() {
    if (!_vehicleSelectionChannel) return;
    _vehicleSelectionChannel->VehicleSelected.Remove(this, &VehicleSelectionController::VehicleSelected);
    _vehicleSelectionChannel->VehicleScrollMoving.Remove(this, &VehicleSelectionController::VehicleScrollMoving);
}

void VehicleSelectionController::VehicleSelected(int vehicleIndex, const VehicleData* vehicleData) {
    isScrolling = false;
    // Stored for locked vehicles too, because BuyVehicle and ShowTransportFeatures read the
    // displayed vehicle from here. The chosen vehicle is saved separately, further down, and only
    // when it is unlocked.
    GameSettings::vehicleSelectedIndex = vehicleIndex;
    selectedVehicleData = vehicleData;
    if (!vehicleData) {
        Engine::Log::Error("VehicleSelectionController: vehicle " + std::to_string(vehicleIndex) +
                           " was selected without its data");
        return;
    }
    const bool locked = GameSettings::IsVehicleLocked(vehicleIndex);
    if (locked) {
        SetShown(_transport, false);
    } else {
        // Reads the index and data stored above, so it has to come after both assignments.
        ShowTransportFeatures();
    }
    SetShown(_vehicleShadow, true);
    if (locked) {
        SetShown(buyButton, true);
        if (priceText) priceText->SetText(std::to_string(vehicleData->vehiclePrice));
    } else {
        SetShown(buyButton, false);
        GameSettings::SetVehicleIndex(vehicleIndex);
    }
    ClearPoints();
    // A selection that arrives while an earlier fill still runs starts the rows afresh.
    StopRoutine(fillRoutine_);
    fillRoutine_ = StartRoutine(FillPoints(vehicleData->GetSpeedPoints(), vehicleData->GetEnginePoints(),
                                           vehicleData->wheelsFrictionPoints, vehicleData->suspensionPoints));
}

void VehicleSelectionController::VehicleScrollMoving() {
    SetShown(_vehicleShadow, false);
    SetShown(_transport, false);
    // The flag makes the stop and the clearing run once per movement, however often the event is
    // raised; VehicleSelected resets it. Stopping the fill comes with the clearing because a
    // running fill would light points again.
    if (!isScrolling) {
        isScrolling = true;
        StopRoutine(fillRoutine_);
        ClearPoints();
    }
    if (buyButton && buyButton->activeSelf()) buyButton->SetActive(false);
}

void VehicleSelectionController::ShowTransportFeatures() {
    // Missing data counts as not transportable, which leaves the whole panel hidden.
    const bool transportable = selectedVehicleData && selectedVehicleData->isTransportable;
    SetShown(_transport, transportable);
    if (!transportable) return;
    // The label and the button exclude each other: if vehicle 3 is displayed and 3 is the saved
    // transport vehicle, the label shows; if 1 is saved, the button does.
    const bool isTransport = GameSettings::GetVehicleTransportableSetIndex() == GameSettings::vehicleSelectedIndex;
    SetShown(_selectedLabel, isTransport);
    SetShown(_selectTransportButton, !isTransport);
}

void VehicleSelectionController::SetVehicleTransportableIndex() {
    GameSettings::SetVehicleTransportableIndex(GameSettings::vehicleSelectedIndex);
    // Reads the index just saved, so the button gives way to the label.
    ShowTransportFeatures();
}

void VehicleSelectionController::BuyVehicle() {
    const int index = GameSettings::vehicleSelectedIndex;
    // A second press, or a press that reaches the button after the purchase, must not charge again.
    if (!selectedVehicleData || !GameSettings::IsVehicleLocked(index)) return;
    const int price = selectedVehicleData->vehiclePrice;
    // A balance equal to the price is enough: 500 coins buy a vehicle priced 500, 499 open the
    // popup.
    if (GameSettings::GetCoins() < price) {
        if (_menuScene) {
            _menuScene->ShowNoCoinsPopup();
        } else {
            Engine::Log::Error("VehicleSelectionController: not enough coins and no menu scene to say so");
        }
        return;
    }
    GameSettings::UnlockVehicle(index);
    GameSettings::SetVehicleIndex(index);
    // A transportable purchase becomes the transport vehicle at once, so the panel refreshed below
    // opens with the label rather than the button.
    if (selectedVehicleData->isTransportable) GameSettings::SetVehicleTransportableIndex(index);
    if (_setCoinsChannel) {
        // The price goes out negated, so a vehicle priced 500 raises the event with -500.
        _setCoinsChannel->RaiseEvent(-price);
    } else {
        Engine::Log::Error("VehicleSelectionController: no coin channel; the price of vehicle " + std::to_string(index) +
                           " was not charged");
    }
    SetShown(buyButton, false);
    if (_particleUIController) _particleUIController->ShowParticles();
    // The panel was hidden while the vehicle was locked, and no new selection event follows here
    // to show it.
    ShowTransportFeatures();
    if (SoundManager* sound = SoundManager::Instance) {
        sound->PlaySound("Wow", false);
        sound->PlaySound("Purse", false);
        sound->PlaySound("Fireworks", false);
    }
}

void VehicleSelectionController::ClearPoints() {
    for (auto* row : {&points_SPEED, &points_ENGINE, &points_WHEELS, &points_SUSPENSION})
        for (Engine::GameObject* point : *row) SetShown(point, false);
}

// Fills the four rows side by side, one point per step. With ratings 4, 2, 5 and 1, step 1 lights
// a point in every row, step 2 in the first three, steps 3 and 4 in speed and wheels, and step 5
// in wheels alone. It only ever switches points on, so the rows must be cleared beforehand.
Engine::Routine VehicleSelectionController::FillPoints(int speed, int engine, int wheels, int suspension) {
    const std::vector<Engine::GameObject*>* rows[] = {&points_SPEED, &points_ENGINE, &points_WHEELS,
                                                      &points_SUSPENSION};
    const int ratings[] = {speed, engine, wheels, suspension};
    for (int k = 1; k <= kRatingPoints; ++k) {
        for (int row = 0; row < 4; ++row) {
            const auto& points = *rows[row];
            // Ratings above kRatingPoints stop at five points, and a row with fewer objects than
            // its rating lights what it has. The size check keeps k - 1 inside the row.
            if (ratings[row] >= k && k <= static_cast<int>(points.size()))
                SetShown(points[static_cast<std::size_t>(k - 1)], true);
        }
        co_await _waitToFillPoint;
    }
}

}  // namespace Tamberlo
