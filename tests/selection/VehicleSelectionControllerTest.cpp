/*
 * Drives the vehicle screen through the selection channel and checks what it shows, what it stores
 * and what a purchase does. The fixture wires the controller, a menu with its coin counter, and a
 * particle spawner to shared channels, so a payment raised by the controller reaches the stored
 * balance through the counter. Tests raise a selection or a scroll event, step time where rows
 * fill or a popup opens, and read the widgets, the key-value store and GameSettings. Lock flags
 * and coins are written to the store before the selection that depends on them, and a changed lock
 * list is reloaded with InitLockedVehicles.
 */
#include "selection/VehicleSelectionController.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/SetCoinsChannel.h"
#include "core/VehicleSelectionChannel.h"
#include "engine/ui/Label.h"
#include "ui/menu/MenuCoinHudController.h"
#include "ui/menu/MenuScene.h"
#include "ui/menu/MenuTestRig.h"
#include "ui/menu/ParticleUIController.h"
#include "ui/menu/popups/NoCoinsPopup.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo::Testing {
namespace {

using ::testing::ElementsAre;

// Counts how many copies of the burst prefab have been created. The count is static because the
// copies are made out of the test's reach, so SetUp must put it back to zero before each test.
struct Burst : Engine::Behaviour {
    static inline int made = 0;
    void OnCreate() override { ++made; }
};

/// The vehicle screen's logic with all its parts, the menu director that opens the no-coins popup, the
/// menu coin counter that applies the payment, and three vehicles: 0 owned, 1 locked, 2 locked and able
/// to carry the load.
class VehicleSelectionControllerTest : public MenuTestRig {
protected:
    void SetUp() override {
        MenuTestRig::SetUp();
        Burst::made = 0;
        sound = std::make_unique<MenuSoundProbe>(t.runtime(), std::vector<std::string>{"Wow", "Purse", "Fireworks"});
        // The template is registered under the path constant of MenuScene, so the real popup
        // opening code finds it. Only the NoCoinsPopup component is needed, because the test looks
        // for nothing else on the popup.
        t.runtime().resources().Register(MenuScene::kNoCoinsPopupPath,
                                         Engine::Prefab("NoCoins", [](Engine::GameObject& root) {
                                             root.AddComponent<NoCoinsPopup>();
                                         }));
        // The menu object is inactive while its components are added and wired, and is switched on
        // once the canvas, the coin channel and the particle prefab are in place.
        Engine::GameObject& menuObject = Inactive("Canvas");
        auto& canvas = menuObject.AddComponent<Engine::Canvas>();
        menu = &menuObject.AddComponent<MenuScene>();
        menu->canvas = &canvas;
        auto& counter = menuObject.AddComponent<MenuCoinHudController>();
        counter._setCoinsChannel = channels.setCoins;
        auto& particles = menuObject.AddComponent<ParticleUIController>();
        particles.particlePrefab = &burst;
        menuObject.SetActive(true);

        for (int i = 0; i < 3; ++i) {
            auto& data = t.runtime().assets().Create<VehicleData>("test/vehicle" + std::to_string(i));
            // Prices are 250, 500 and 750 for the indices 0, 1 and 2; the coin amounts in the
            // purchase tests are chosen around these numbers.
            data.vehiclePrice = 250 * (i + 1);
            data.maxFrontSpeed = 1700.0f;
            data.acceleration = 1.1f;
            data.wheelsFrictionPoints = 7;
            data.suspensionPoints = 0;
            // Only index 2 can carry the load, so index 1 serves the cases where the transport
            // part must stay hidden even for an owned vehicle.
            data.isTransportable = i == 2;
            vehicles.push_back(&data);
        }

        Engine::GameObject& screen = Inactive("VehicleScreen");
        selection = &screen.AddComponent<VehicleSelectionController>();
        selection->_vehicleSelectionChannel = channels.vehicleSelection;
        selection->_setCoinsChannel = channels.setCoins;
        selection->_menuScene = menu;
        selection->_particleUIController = &particles;
        selection->buyButton = &Part(screen, "Buy");
        selection->_vehicleShadow = &Part(screen, "Shadow");
        selection->priceText = &Part(screen, "Price").AddComponent<Engine::Label>();
        selection->_transport = &Part(screen, "Transport");
        selection->_selectTransportButton = &Part(*selection->_transport, "Choose");
        selection->_selectedLabel = &Part(*selection->_transport, "Chosen");
        // Each of the four rows gets five points, which is why a rating of 7 can show no more than
        // 5.
        for (auto* row : {&selection->points_SPEED, &selection->points_ENGINE, &selection->points_WHEELS,
                          &selection->points_SUSPENSION})
            for (int k = 0; k < 5; ++k) row->push_back(&Part(screen, "Point"));
        screen.SetActive(true);
        // One frame runs with the whole screen active before the test body raises its first event.
        t.Step();
    }

    Engine::GameObject& Part(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& part = t.CreateObject(name);
        part.transform().SetParent(&parent.transform(), false);
        return part;
    }

    // Raises the event that a carousel would raise, so no carousel is needed. The index must lie
    // within the three vehicles, since it is used unchecked to pick the data.
    void Select(int index) { channels.vehicleSelection->RaiseEvent(index, vehicles[static_cast<std::size_t>(index)]); }

    // Counts the points by their own active flag, so the result does not depend on whether a
    // parent object is active.
    static int Shown(const std::vector<Engine::GameObject*>& row) {
        int n = 0;
        for (const auto* point : row) n += point->activeSelf() ? 1 : 0;
        return n;
    }
    int AllShown() const {
        return Shown(selection->points_SPEED) + Shown(selection->points_ENGINE) + Shown(selection->points_WHEELS) +
               Shown(selection->points_SUSPENSION);
    }

    Engine::Prefab burst{"Burst", [](Engine::GameObject& root) { root.AddComponent<Burst>(); }};
    std::unique_ptr<MenuSoundProbe> sound;
    MenuScene* menu = nullptr;
    VehicleSelectionController* selection = nullptr;
    std::vector<VehicleData*> vehicles;
};

TEST_F(VehicleSelectionControllerTest, SelectingAnOwnedVehicleMakesItTheChosenOneAtOnce) {
    // A 0 in the list means owned and a 1 means locked, by position: here 0 and 1 are owned and 2
    // is locked. The list has to be reloaded, because GameSettings would otherwise keep the flags
    // it read earlier.
    store.SetString("_locked_vehicles_", "0,0,1");
    GameSettings::InitLockedVehicles();
    Select(1);
    EXPECT_EQ(GameSettings::vehicleSelectedIndex, 1);
    EXPECT_EQ(store.GetInt("_vehicle_set_index_", -1), 1);
    EXPECT_FALSE(selection->buyButton->activeSelf());
    EXPECT_TRUE(selection->_vehicleShadow->activeSelf());
    EXPECT_FALSE(selection->_transport->activeSelf()) << "it cannot carry the load";
}

TEST_F(VehicleSelectionControllerTest, SelectingALockedVehicleShowsItsPriceAndLeavesTheChoiceAsItWas) {
    // A known choice is stored first, so the test can tell the two indices apart: the one being
    // looked at moves to 1, while the stored one must remain 0.
    GameSettings::SetVehicleIndex(0);
    Select(1);
    EXPECT_TRUE(selection->buyButton->activeSelf());
    EXPECT_EQ(selection->priceText->text(), "500");
    EXPECT_EQ(GameSettings::vehicleSelectedIndex, 1);
    EXPECT_EQ(store.GetInt("_vehicle_set_index_", -1), 0);
    EXPECT_FALSE(selection->_transport->activeSelf()) << "a locked vehicle offers no transport choice";
}

TEST_F(VehicleSelectionControllerTest, TheRatingsGrowTogetherOnePointEveryStep) {
    Select(0);
    EXPECT_EQ(Shown(selection->points_SPEED), 1) << "the first point of every rated row comes at once";
    EXPECT_EQ(Shown(selection->points_ENGINE), 1);
    EXPECT_EQ(Shown(selection->points_SUSPENSION), 0);
    // Together the two steps make 0.08 s. The second point must be absent after 0.03 s and present
    // after 0.08 s, in both rows at the same moment, which shows that the rows advance together
    // and not one after another.
    t.StepSeconds(0.03f);
    EXPECT_EQ(Shown(selection->points_ENGINE), 1);
    t.StepSeconds(0.05f);
    EXPECT_EQ(Shown(selection->points_SPEED), 2);
    EXPECT_EQ(Shown(selection->points_ENGINE), 2);
    t.StepSeconds(0.5f);
    // Speed 1700 gives 2 points and acceleration 1.1 gives 4; a rating of 7 shows 5 and a rating of 0 none.
    EXPECT_EQ(Shown(selection->points_SPEED), 2);
    EXPECT_EQ(Shown(selection->points_ENGINE), 4);
    EXPECT_EQ(Shown(selection->points_WHEELS), 5);
    EXPECT_EQ(Shown(selection->points_SUSPENSION), 0);
}

TEST_F(VehicleSelectionControllerTest, MovingTheCarouselWhileTheRowsFillStopsTheFillAndHidesTheDetails) {
    Select(1);
    // Stops partway through the fill, so that the scroll event meets a fill still running; the
    // assertion below makes sure some points were already visible.
    t.StepSeconds(0.08f);
    ASSERT_GT(AllShown(), 0);
    channels.vehicleSelection->RaiseScrollMovingEvent();
    // A carousel can report movement repeatedly, so a second event must leave the hidden state as
    // it is.
    channels.vehicleSelection->RaiseScrollMovingEvent();
    EXPECT_TRUE(selection->isScrolling);
    EXPECT_EQ(AllShown(), 0);
    EXPECT_FALSE(selection->buyButton->activeSelf());
    EXPECT_FALSE(selection->_vehicleShadow->activeSelf());
    EXPECT_FALSE(selection->_transport->activeSelf());
    // Half a second is long enough for a whole fill, as the ratings test shows, so a fill that had
    // survived the scroll event would show points here.
    t.StepSeconds(0.5f);
    EXPECT_EQ(AllShown(), 0) << "no point appears while the carousel moves";
    Select(1);
    EXPECT_FALSE(selection->isScrolling);
}

TEST_F(VehicleSelectionControllerTest, BuyingWithExactlyThePriceSpendsEveryCoinUnlocksStoresAndCelebrates) {
    // The balance equals the price of vehicle 1, 250 * 2 = 500, which tests the boundary: having
    // exactly enough must count as enough.
    store.SetInt("_KEY_COINS_AMOUNT_", 500);
    Select(1);
    selection->BuyVehicle();
    EXPECT_EQ(store.GetInt("_KEY_COINS_AMOUNT_", -1), 0) << "the menu coin counter applies the payment";
    EXPECT_FALSE(GameSettings::IsVehicleLocked(1));
    // The whole lock list is written back. Entry 1 has turned from 1 to 0, entry 0 was owned
    // already and the others stay locked.
    EXPECT_EQ(store.GetString("_locked_vehicles_", ""), "0,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
    EXPECT_EQ(store.GetInt("_vehicle_set_index_", -1), 1);
    // The -1 is the fallback handed to the store, so reading it back means that no transport
    // choice was written.
    EXPECT_EQ(store.GetInt("_vehicle_transportable_set_index_", -1), -1) << "it cannot carry the load";
    EXPECT_FALSE(selection->buyButton->activeSelf());
    EXPECT_THAT(sound->Played(), ElementsAre("Wow", "Purse", "Fireworks"));
    // The bursts are spread over time, so a second is stepped before they are counted.
    t.StepSeconds(1.0f);
    EXPECT_EQ(Burst::made, 5);

    selection->BuyVehicle();
    EXPECT_EQ(store.GetInt("_KEY_COINS_AMOUNT_", -1), 0) << "an owned vehicle is not charged again";
}

TEST_F(VehicleSelectionControllerTest, BuyingAVehicleThatCarriesTheLoadMakesItTheTransportVehicleToo) {
    store.SetInt("_KEY_COINS_AMOUNT_", 1000);
    Select(2);
    // Vehicle 2 can carry the load but is still locked, and being locked is enough to hide the
    // transport part.
    EXPECT_FALSE(selection->_transport->activeSelf());
    selection->BuyVehicle();
    EXPECT_EQ(store.GetInt("_vehicle_transportable_set_index_", -1), 2);
    // The price is 250 * 3 = 750, which leaves 250 of the 1000 coins.
    EXPECT_EQ(store.GetInt("_KEY_COINS_AMOUNT_", -1), 250);
    EXPECT_TRUE(selection->_transport->activeSelf());
    // The purchase has already made this the transport vehicle, so the label replaces the button
    // that would offer the choice.
    EXPECT_TRUE(selection->_selectedLabel->activeSelf());
    EXPECT_FALSE(selection->_selectTransportButton->activeSelf());
}

TEST_F(VehicleSelectionControllerTest, WithTooFewCoinsTheNoCoinsPopupOpensAndNothingChanges) {
    // One coin below the price of 750, the closest balance that must still be refused.
    store.SetInt("_KEY_COINS_AMOUNT_", 749);
    Select(2);
    selection->BuyVehicle();
    // The popup is not opened within the BuyVehicle call but over the following frames, so a few
    // are stepped before the stack is read.
    t.Step(3);
    ASSERT_EQ(menu->currentPopups.size(), 1u);
    EXPECT_NE(menu->currentPopups.back()->GetComponent<NoCoinsPopup>(), nullptr);
    EXPECT_EQ(store.GetInt("_KEY_COINS_AMOUNT_", -1), 749);
    EXPECT_TRUE(GameSettings::IsVehicleLocked(2));
    EXPECT_TRUE(sound->Played().empty());
    EXPECT_TRUE(selection->buyButton->activeSelf());
}

TEST_F(VehicleSelectionControllerTest, TheTransportChoiceIsStoredUnderItsKeyAndShownAtOnce) {
    // Vehicle 2 is made owned through the store and not by buying it, because a purchase would
    // also make it the transport vehicle and leave no choice to test.
    store.SetString("_locked_vehicles_", "0,1,0");
    GameSettings::InitLockedVehicles();
    Select(2);
    EXPECT_TRUE(selection->_transport->activeSelf());
    EXPECT_TRUE(selection->_selectTransportButton->activeSelf());
    EXPECT_FALSE(selection->_selectedLabel->activeSelf());
    selection->SetVehicleTransportableIndex();
    EXPECT_EQ(store.GetInt("_vehicle_transportable_set_index_", -1), 2);
    // The stored key and the value GameSettings reports are both checked, so neither can lag
    // behind the other.
    EXPECT_EQ(GameSettings::GetVehicleTransportableSetIndex(), 2);
    EXPECT_FALSE(selection->_selectTransportButton->activeSelf());
    EXPECT_TRUE(selection->_selectedLabel->activeSelf());
}

TEST_F(VehicleSelectionControllerTest, AHiddenScreenNoLongerListens) {
    // Deactivating the object must end its listening. The event is still raised on the shared
    // channel, so the selected index staying at 0 shows that the controller did not react.
    selection->gameObject().SetActive(false);
    Select(1);
    EXPECT_EQ(GameSettings::vehicleSelectedIndex, 0);
}

}  // namespace
}  // namespace Tamberlo::Testing
