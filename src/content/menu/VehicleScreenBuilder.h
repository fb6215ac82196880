#pragma once

namespace Tamberlo::Engine {
class GameObject;
}  // namespace Tamberlo::Engine

namespace Tamberlo {

class ObjectScroller;
class VehicleNameLabel;
class VehicleSelectionController;
struct MenuBuildContext;

/// Builds the vehicle screen: the carousel of live vehicles standing on a stage in the menu's world,
/// and over it the back button, the rating rows, the vehicle's name, the transport panel and the buy
/// button.
class VehicleScreenBuilder {
public:
    /// Not instantiated: everything is static.
    VehicleScreenBuilder() = delete;

    /// World height of the stage's surface, metres.
    static constexpr float kStageTop = -2.2f;
    /// Metres between neighbouring vehicles of the carousel.
    static constexpr float kVehicleSpacing = 7.0f;

    /// What Build made.
    struct Screen {
        Engine::GameObject* screen = nullptr;                 ///< for MenuScene::vehicleSelectionScreen
        ObjectScroller* carousel = nullptr;                   ///< the carousel
        VehicleSelectionController* selection = nullptr;      ///< the screen's logic
        VehicleNameLabel* name = nullptr;                     ///< the vehicle's name
    };

    /// Builds the screen under canvasRoot, covering it (its world part sits at the world origin).
    static Screen Build(Engine::GameObject& canvasRoot, const MenuBuildContext& context);
};

}  // namespace Tamberlo
