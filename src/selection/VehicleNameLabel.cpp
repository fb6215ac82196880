/*
 * While enabled, listens to the selection channel: a selection writes the name and shows the
 * plate, movement hides the plate until the next selection. The text and the plate are handled
 * apart, so either may be unset.
 */
#include "selection/VehicleNameLabel.h"

#include "core/VehicleSelectionChannel.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo {

void VehicleNameLabel::OnEnable() {
    if (!_vehicleSelectionChannel) return;
    _vehicleSelectionChannel->VehicleSelected.Add(this, &VehicleNameLabel::VehicleSelected);
    _vehicleSelectionChannel->VehicleScrollMoving.Add(this, &VehicleNameLabel::VehicleScrollMoving);
}

void VehicleNameLabel::OnDisable() {
    if (!_vehicleSelectionChannel) return;
    _vehicleSelectionChannel->VehicleSelected.Remove(this, &VehicleNameLabel::VehicleSelected);
    _vehicleSelectionChannel->VehicleScrollMoving.Remove(this, &VehicleNameLabel::VehicleScrollMoving);
}

void VehicleNameLabel::VehicleSelected(int, const VehicleData* vehicleData) {
    // A selection without data clears the text as well as hiding the plate, so no earlier name is
    // left behind.
    if (nameText) nameText->SetText(vehicleData ? vehicleData->vehicleName : "");
    if (plate) plate->SetActive(vehicleData != nullptr);
}

void VehicleNameLabel::VehicleScrollMoving() {
    if (plate && plate->activeSelf()) plate->SetActive(false);
}

}  // namespace Tamberlo
