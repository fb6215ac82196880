/*
 * Checks a label that listens to the vehicle selection channel: a raised selection fills its text
 * and shows its plate, and a scroll event hides the plate until the next selection.
 */
#include "selection/VehicleNameLabel.h"

#include <gtest/gtest.h>

#include "core/VehicleSelectionChannel.h"
#include "engine/ui/Label.h"
#include "ui/menu/MenuTestRig.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo::Testing {
namespace {

class VehicleNameLabelTest : public MenuTestRig {};

TEST_F(VehicleNameLabelTest, ShowsTheSelectedNameAndHidesItWhileTheCarouselMoves) {
    // The screen stays inactive until its channel, plate and text are wired, so the label first
    // becomes active with all its references set.
    Engine::GameObject& screen = Inactive("Screen");
    auto& name = screen.AddComponent<VehicleNameLabel>();
    name._vehicleSelectionChannel = channels.vehicleSelection;
    Engine::GameObject& plate = t.CreateObject("Plate");
    plate.transform().SetParent(&screen.transform(), false);
    name.plate = &plate;
    name.nameText = &plate.AddComponent<Engine::Label>();
    screen.SetActive(true);
    VehicleData van;
    van.vehicleName = "Van";

    channels.vehicleSelection->RaiseEvent(3, &van);
    EXPECT_EQ(name.nameText->text(), "Van");
    EXPECT_TRUE(plate.activeSelf());
    channels.vehicleSelection->RaiseScrollMovingEvent();
    EXPECT_FALSE(plate.activeSelf());
    // The same index and vehicle are raised again, so the plate has to return even when the
    // selection itself has not changed.
    channels.vehicleSelection->RaiseEvent(3, &van);
    EXPECT_TRUE(plate.activeSelf()) << "the label keeps listening while its plate is hidden";
}

}  // namespace
}  // namespace Tamberlo::Testing
